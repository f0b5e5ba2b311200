#pragma once

#include <QString>

/// The kind of a project file, told by its extension in any case. The older kinds end in 4.
namespace VELFileExtUtils {

bool isVEL5File(const QString& file);
bool isVEL4File(const QString& file);
bool isKAV5File(const QString& file);
bool isKAV4File(const QString& file);

} // namespace VELFileExtUtils

namespace SUDFileUtils {

/// A priced file.
bool isYSFile(const QString& file);
/// An audit file.
bool isSHFile(const QString& file);

} // namespace SUDFileUtils
