#pragma once

#include "TEF.h"

#include <QString>

/// Hidden on both sides, so that the plug-in and the test program each have their own type information for it.
class Q_DECL_HIDDEN QueryEvent : public TEF::PSignal<void(int, bool&, QString&)>
{};

/// Subscribes a handler that refuses odd numbers.
Q_DECL_EXPORT void loadTestPlugin(TEF::IPlugins& plugins);
