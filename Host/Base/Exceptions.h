#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// Root of every failure that the host or the library reports. The message is fit to show to a user.
class MIRException : public std::exception
{
public:
    explicit MIRException(const QString& message, int code = 0);
    ~MIRException() override;

    const QString& message() const { return m_message; }
    int code() const { return m_code; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_code;
};

/// A failure of the data model: a misused handle, a bad expression, a damaged model file.
class ORBException : public MIRException
{
public:
    using MIRException::MIRException;
    ~ORBException() override;
};

/// A failure of an application built on the host.
class TULAException : public MIRException
{
public:
    using MIRException::MIRException;
    ~TULAException() override;
};

/// A refusal or failure of the pricing business.
class VELException : public TULAException
{
public:
    using TULAException::TULAException;
    ~VELException() override;
};

/// The message of the exception being handled, whatever its type. Call it inside a catch block only.
QString currentExceptionMessage();
