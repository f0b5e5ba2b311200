#pragma once

// What the facade's readers offer beyond the host's interfaces, from which a dynamic cast reaches these.
//
// Reading a priced file makes an audit of it, in the provider's work folder; reading an audit opens it. The setters
// apply to the next read:
//
// - `setProjectName`: the name of a generated audit;
// - `setReaderText`: kept for the host, and not read by the library;
// - `setProjTransData`: the process of a generated audit, at first the standard one. Reading an audit with the update
//   flag replaces it by that audit's process.
//
// `getOpenMessageText` gives what an upgrade has to tell the user: nothing, one message, or "@@" and numbered lines
// joined by "<br/>".

#include "IKAVBidMatchForm.h"
#include "IVELProjectReader.h"
#include "KAVTypes.h"

class IKAVBidProjectReader : public virtual IVELBidProjectReader
{
public:
    /// Makes one audit of two priced projects, in the work folder of the audited one, whose provider is put into the
    /// slot. `password`, `updated`, `update` and `queryPassword` serve the reads of both, as in `read`. When the two
    /// may not be compared, the user is told why and `*canContinue` becomes false; there is then no audit to save.
    virtual void readContrast(const QString& submittedFile, const QString& auditedFile, IVELBidDataProvider** provider,
                              QString& password, bool& updated, IKAVBidMatchForm* matchForm, bool* canContinue,
                              bool backUp, bool update, bool queryPassword) = 0;
};

class IKAVYSBidProjectReader : public IKAVBidProjectReader
{
public:
    virtual void setProjectName(const QString& name) = 0;
    virtual void setReaderText(const QString& text) = 0;
    virtual void setProjTransData(KAVTransData transData) = 0;
    virtual QString getOpenMessageText() const = 0;
};

class IKAVJobProjectReader : public virtual IVELJobProjectReader
{
public:
    virtual void setProjectName(const QString& name) = 0;
    virtual void setReaderText(const QString& text) = 0;
    virtual void setProjTransData(KAVTransData transData) = 0;
};

class IKAVYSJobProjectReader : public virtual IKAVJobProjectReader
{
public:
    virtual QString getOpenMessageText() const = 0;
};
