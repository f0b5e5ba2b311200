#pragma once

/// Marks the main window of a program. A main form that is also a QWidget becomes the parent of its popups.
class IMIRMainForm
{
public:
    virtual ~IMIRMainForm() = default;
};
