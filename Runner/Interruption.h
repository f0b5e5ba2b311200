#pragma once

#include "FileOperationHook.h"

/// Turns a request to end the program (Ctrl-C, say) into the failure of the next file operation. The work then unwinds
/// as after any failure: the unpacked files, which no password protects, are removed, and no output is replaced. A
/// second request ends the program at once.
class InterruptionScope
{
public:
    InterruptionScope();
    /// After a request, ends the program as that request would have.
    ~InterruptionScope();
    Q_DISABLE_COPY_MOVE(InterruptionScope)

private:
    FileOperationHook::Scope m_hook;
};
