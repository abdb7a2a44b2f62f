// The members of ILumivex as late-bound callers see them: one table, in
// function-table order, from which the dispatch takes names, DISPIDs,
// parameter types and the call itself. The type library describes the same
// members; a test holds the two side by side.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <cstdint>

class CLumivex;

namespace lvx {

enum class MemberKind : uint8_t { Method, PropertyGet, PropertyPut };

constexpr unsigned MaxMemberParams = 9;

// Calls one member with converted arguments, args[p] holding parameter p in
// the field of its variant type (by-reference types in their pointer field).
// A property get stores its value in *result when result is not NULL.
using MemberInvoker = HRESULT (*)(CLumivex* control, const VARIANT* args, VARIANT* result);

struct Member {
    const wchar_t* name;
    DISPID id;
    MemberKind kind;
    // Arguments of a late-bound call: a property get takes none, its value
    // being the return value.
    uint8_t paramCount;
    VARTYPE paramTypes[MaxMemberParams];
    // NULL for the unnamed value of a property put.
    const wchar_t* paramNames[MaxMemberParams];
    // PARAMFLAG_FIN, PARAMFLAG_FOUT or both, as the interface declares them.
    USHORT paramFlags[MaxMemberParams];
    // The value of a property get: its type (VT_BOOL or VT_I4; VT_EMPTY for
    // every other member) and the name of its out parameter.
    VARTYPE valueType;
    const wchar_t* valueName;
    const wchar_t* help;  // NULL: the member has no help string
    MemberInvoker invoke;
};

// Every member of ILumivex, in function-table order.
const Member* Members();
size_t MemberCount();

// The member a name of the dispatch name table stands for (compared ignoring
// the case of ASCII letters), including the bare property names UseMask and
// BackColor; NULL for any other name.
const Member* FindMemberByName(const wchar_t* name);

// The member Invoke calls for `id` and `flags`: DISPIDs 0 and 501 choose
// their get or put by the property flags; NULL when nothing matches.
const Member* FindMemberById(DISPID id, WORD flags);

}  // namespace lvx
