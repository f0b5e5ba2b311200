#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

/// An ini file in UTF-8. Names are case-sensitive and hold no "/" or "\"; values hold no null character. Any thread may
/// call.
///
/// Reads answer from memory. A change is written at once, atomically, unless a VELIniFileUpdateLocker defers it; it is
/// applied to the file as it then stands, so two objects on one file keep each other's values, and a file that holds
/// its changes already is left as it is. A failed write throws MIRException, and its changes are written with the next
/// one. Each content is parsed once while it is among the last few read or written.
class MIRIniFile
{
public:
    /// The most that an ini file may hold, in bytes: a Config.ini holds about 230 for each unit of a project. A larger
    /// file is refused, and none is written.
    static constexpr qint64 largestFile = 1 << 20;

    /// An absent file is an empty one; an unreadable or malformed file throws MIRException.
    explicit MIRIniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    /// Sorted.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    /// Writes the changes not yet written, even under a locker.
    void updateFile();
    /// Reads the file again, after something else has replaced it. Changes not yet written are kept.
    void reload();

private:
    friend class VELIniFileUpdateLocker;
    using Sections = QMap<QString, QMap<QString, QString>>;
    using Change = std::function<void(Sections&)>;

    void change(Change edit);
    /// Whether the file holds the changes already.
    bool refresh();
    void writePending();

    const QString m_fileName;
    mutable std::mutex m_mutex;
    Sections m_sections;
    std::vector<Change> m_pending;
    int m_lockers = 0;
};

/// Defers the writes of an ini file until its last locker is released. A null file is allowed.
class VELIniFileUpdateLocker
{
public:
    explicit VELIniFileUpdateLocker(MIRIniFile* file);
    /// Releases, and throws when the write fails. Only while another exception is passing is the failure logged
    /// instead.
    ~VELIniFileUpdateLocker() noexcept(false);
    Q_DISABLE_COPY_MOVE(VELIniFileUpdateLocker)

    /// Releases early; throws MIRException when the write fails.
    void release();

private:
    MIRIniFile* m_file;
    int m_exceptionsAtStart;
};
