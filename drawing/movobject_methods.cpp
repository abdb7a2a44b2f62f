// DrawMovObject: the frame test, the cell grid and the snapshot around the
// pattern renderer.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "drawing/pattern.h"

namespace {

// Frees the control's frame snapshot when the call leaves.
class SnapshotRelease {
public:
    explicit SnapshotRelease(CLumivex& control) : control_(control) {}
    ~SnapshotRelease() { control_.FreeFrameCopy(); }
    SnapshotRelease(const SnapshotRelease&) = delete;
    SnapshotRelease& operator=(const SnapshotRelease&) = delete;

private:
    CLumivex& control_;
};

}  // namespace

HRESULT STDMETHODCALLTYPE CLumivex::DrawMovObject(double Completeness, long Type, long Divisions,
                                                  long Color, long Alpha) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    CellWidth = lvx::MovCellSize(FrameWidth, Divisions);
    CellHeight = lvx::MovCellSize(FrameHeight, Divisions);

    // Only the patterns' middle range reads the frame as it was; without
    // that copy the frame stays as it is.
    const uint8_t* snapshot = nullptr;
    SnapshotRelease release(*this);
    if (lvx::MovPatternReadsSnapshot(Type, c)) {
        snapshot = SaveFrameCopy();
        if (snapshot == nullptr) return S_OK;
    }
    lvx::DrawMovPattern(FramePixels, snapshot, FrameWidth, FrameHeight, CellWidth, CellHeight, c,
                        Type, Color, Alpha);
    return S_OK;
}
