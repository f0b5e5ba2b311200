#pragma once

#include "FailureContext.h"

#include <QByteArray>
#include <QString>

#include <exception>

/// Root of every failure that the host or the library reports. It carries its cause and what it concerns, and its
/// message, composed of the two, is fit to show to a user.
class MIRException : public std::exception
{
public:
    /// A cause that says nothing yet of what it concerns; a scope of FailureContext may add that.
    explicit MIRException(const QString& cause, int code = 0);
    MIRException(const FailureSubject& subject, const QString& cause);
    ~MIRException() override;

    /// A failure whose text names what it concerns already, such as a fixed text of the product followed by the message
    /// of the failure that it reports.
    static MIRException named(const QString& message, int code = 0);

    const QString& message() const { return m_message; }
    const QString& cause() const { return m_cause; }
    const FailureSubject& subject() const { return m_subject; }
    int code() const { return m_code; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    /// Gives the failure what it concerns, unless it says so already. Where in a model it lies is kept.
    void concern(const FailureSubject& subject);
    /// Says where in a model the failure lies, unless it says so already: a failure passes through the formulas that
    /// asked for the value of the cell in which it lies.
    void locate(const QString& table, const QString& row, const QString& field);
    /// A fixed text of the product that leads the message, as it stands; what the failure concerns then follows.
    void lead(const QString& fixedText);
    /// The fixed text and the cause, without what the failure concerns.
    QString ledText() const;
    bool isNamed() const { return m_named; }

protected:
    void markNamed() { m_named = true; }

private:
    void compose();

    QString m_cause;
    FailureSubject m_subject;
    QString m_lead;
    QString m_message;
    QByteArray m_utf8;
    int m_code = 0;
    bool m_named = false;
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

    /// As MIRException::named.
    static VELException named(const QString& message, int code = 0);
};

/// The message of the exception being handled, whatever its type. Call it inside a catch block only.
QString currentExceptionMessage();
/// The message of the exception being handled, led by a fixed text of the product that reports it, such as
/// "工程BidNodeID=5,转换失败:". What the failure concerns follows. Call it inside a catch block only.
QString currentExceptionMessageLedBy(const QString& fixedText);
