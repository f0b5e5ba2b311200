#pragma once

#include "ORB.h"
#include "TEF.h"

/// Raised by a unit service once after every restore of deleted rows, also when nothing came back.
class AfterKAVRestorChaeDataEvent : public TEF::PSignal<void()>
{};

/// Carries the norm whose detail lines got their submitted values back; at the end of a command, no row.
class VELAfterResumeLMMInfoEvent : public TEF::PSignal<void(ORBRecord)>
{};
