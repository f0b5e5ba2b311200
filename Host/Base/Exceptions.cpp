/*
 * Composes the text of a failure from its lead, cause and subject. Each setter that alters one of
 * these ends in compose, which rebuilds the message and its UTF-8 bytes together, so what() can
 * hand out stored bytes. The free functions at the end rethrow the current exception to learn its
 * type; with none being handled, the bare throw would end the program.
 */
#include "Exceptions.h"

MIRException::MIRException(const QString& cause, int code) : m_cause(cause), m_code(code)
{
    compose();
}

MIRException::MIRException(const FailureSubject& subject, const QString& cause)
    : m_cause(cause), m_subject(subject), m_named(subject.namesFile())
{
    compose();
}

MIRException MIRException::named(const QString& message, int code)
{
    MIRException failure(message, code);
    failure.m_named = true;
    return failure;
}

void MIRException::concern(const FailureSubject& subject)
{
    // The first subject that names a file stays, so the scope nearest the failure wins over those
    // further out.
    if (m_named || subject.isEmpty())
        return;
    FailureSubject merged = subject;
    if (m_subject.hasLocation()) {
        merged.table = m_subject.table;
        merged.row = m_subject.row;
        merged.field = m_subject.field;
    }
    m_subject = merged;
    // A subject with only a location leaves this false, so a later call can still add the file.
    m_named = merged.namesFile();
    compose();
}

void MIRException::locate(const QString& table, const QString& row, const QString& field)
{
    if (m_subject.hasLocation())
        return;
    m_subject.table = table;
    m_subject.row = row;
    m_subject.field = field;
    compose();
}

void MIRException::lead(const QString& fixedText)
{
    m_lead = fixedText;
    compose();
}

QString MIRException::ledText() const
{
    const QString location = locationOf(m_subject);
    const QString cause = location.isEmpty() ? m_cause : location + QStringLiteral(": ") + m_cause;
    return m_lead.isEmpty() ? cause : m_lead + u' ' + cause;
}

void MIRException::compose()
{
    m_message = m_lead.isEmpty() ? composeFailure(m_subject, m_cause) : composeLedFailure(ledText(), m_subject);
    m_utf8 = m_message.toUtf8();
}

// Defined here so that each class has one type identity in every module.
MIRException::~MIRException() = default;
ORBException::~ORBException() = default;
TULAException::~TULAException() = default;
VELException::~VELException() = default;

VELException VELException::named(const QString& message, int code)
{
    // Built anew rather than through MIRException::named, whose result would be of the base type.
    VELException failure(message, code);
    failure.markNamed();
    return failure;
}

QString currentExceptionMessageLedBy(const QString& fixedText)
{
    try {
        throw;
    } catch (const MIRException& failure) {
        // No space is put in between, unlike after m_lead in ledText, so fixedText brings its own
        // separator.
        return composeLedFailure(fixedText + failure.ledText(), failure.subject());
    } catch (...) {
        return fixedText + currentExceptionMessage();
    }
}

QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const MIRException& failure) {
        return failure.message(); // whole: its C string would end at a null character that the message quotes
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

void FailureContext::concern(const FailureSubject& subject)
{
    try {
        throw;
    } catch (MIRException& failure) {
        // Changed through the reference, in the exception being handled, so that concerning
        // rethrows it with its subject.
        failure.concern(subject);
    } catch (...) { // a failure of another kind names nothing of ours
    }
}
