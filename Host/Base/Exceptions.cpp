#include "Exceptions.h"

MIRException::MIRException(const QString& message, int code)
    : m_message(message), m_utf8(message.toUtf8()), m_code(code)
{}

// Defined here so that each class has one type identity in every module.
MIRException::~MIRException() = default;
ORBException::~ORBException() = default;
TULAException::~TULAException() = default;
VELException::~VELException() = default;

QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}
