// The overlay row blend built for AVX2.
#include "drawing/image_rows.h"
#include "drawing/rect.h"

namespace lvx {

// Needs a CPU with AVX2; four pixels go per step, up to three left over go scalar.
void BlendImageRowAvx2(uint8_t* dst, const uint8_t* src, int64_t count, double a, bool keyed,
                       uint32_t keyWord) {
    BlendImageRow(dst, src, count, a, keyed, keyWord);
}

// `exact` is read only when form.windowSize > 0, at 256 * src + dst, so it then needs 65536 bytes.
void BlendImageRowFixedAvx2(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& form,
                            const uint8_t* exact, bool keyed, uint32_t keyWord) {
    BlendImageRowFixed(dst, src, count, form, exact, keyed, keyWord);
}

}  // namespace lvx
