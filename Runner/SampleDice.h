#pragma once

#include <QUuid>
#include <QtEndian>

#include <random>

/// Numbers that follow from a few seeds alone. The standard fixes the engine and its seeding, but not its
/// distributions, nor the order in which a call's arguments are evaluated: draw once in a statement.
class SampleDice
{
public:
    explicit SampleDice(std::initializer_list<quint32> seeds)
    {
        std::seed_seq sequence(seeds);
        m_engine.seed(sequence);
    }

    /// Both ends included.
    int between(int least, int most) { return least + static_cast<int>(draw() % quint32(most - least + 1)); }

    QString guid()
    {
        QByteArray bytes(16, Qt::Uninitialized);
        for (int place = 0; place < bytes.size(); place += 4)
            qToBigEndian(draw(), bytes.data() + place);
        return QUuid::fromRfc4122(bytes).toString();
    }

private:
    quint32 draw() { return static_cast<quint32>(m_engine()); }

    std::mt19937 m_engine;
};
