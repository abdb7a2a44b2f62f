// The module the control's code lives in: its handle, its lock count, its
// critical section and the type information it keeps for the class.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace lvx {

// The module (DLL, or the program the control is linked into) holding this code.
HMODULE ThisModule();

// The lock count: one per living control, per LockServer(TRUE) not undone
// and per client reference to the class object. Changed atomically.
void LockModule();
void UnlockModule();
LONG ModuleLockCount();

// Holds one lock for as long as it lives.
class ModuleLock {
public:
    ModuleLock() { LockModule(); }
    ~ModuleLock() { UnlockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
};

// True when the module's start-up could not initialise its critical sections;
// such a module refuses to load.
bool ModuleStartupFailed();

// Guards the one-time creation of the module-wide objects.
class ModuleCriticalSectionLock {
public:
    ModuleCriticalSectionLock();
    ~ModuleCriticalSectionLock();
    ModuleCriticalSectionLock(const ModuleCriticalSectionLock&) = delete;
    ModuleCriticalSectionLock& operator=(const ModuleCriticalSectionLock&) = delete;
};

// The registered type information of the coclass, loaded on the first call and
// kept until the module unloads; an AddRef'd pointer, or NULL and the load's error.
HRESULT ClassTypeInfo(ITypeInfo** info);

// The locale the type library is built and registered with.
constexpr LCID kTypeLibLocale = 0x409;

}  // namespace lvx
