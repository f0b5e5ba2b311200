#pragma once

#include "ORB.h"

/// The documents that an auditor attaches as the basis of a decision. `filesPath` is a provider's files folder.
namespace KAVBasisfileUtils {

/// The folder of the basis files, ending in "/". It need not exist.
QString getBasisFilePath(const QString& filesPath);

/// Whether the basis files are the audit's own, rather than left over from the file that it was made from. The option
/// is saved with the project.
bool getOptionState(const QString& filesPath);
void setOption(const QString& filesPath, bool own);

/// Whether basis texts are in use: yes, unless the project's ini switches them off.
bool isActionVisible(const QString& filesPath);
/// Empties the basis text of every row, when the table exists and has the field.
void clearBasisField(const ORBTable& table);

/// Deletes the working copy of a basis file that was being viewed.
void deleteTempBasisFile(const QString& filesPath);
/// Copies the basis folder that a priced settlement keeps beside its files folder, when it has one, into
/// `editorFolder`.
void copyEditorBasis(const QString& workPath, const QString& editorFolder);

} // namespace KAVBasisfileUtils
