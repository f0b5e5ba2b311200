#pragma once

#include "ORBModel.h"

/// Guards that end what they begin when their scope ends.

/// An undo bracket that is undone unless committed.
template <void (ORBModel::*Begin)() const, void (ORBModel::*End)() const, void (ORBModel::*Undo)() const>
class [[nodiscard]] UndoScope
{
public:
    explicit UndoScope(ORBModel model) : m_model(std::move(model)) { (m_model.*Begin)(); }
    ~UndoScope()
    {
        if (m_model)
            (m_model.*Undo)();
    }
    Q_DISABLE_COPY_MOVE(UndoScope)

    void commit() { (std::exchange(m_model, {}).*End)(); }

private:
    ORBModel m_model;
};

using UpdateScope = UndoScope<&ORBModel::beginUpdate, &ORBModel::endUpdate, &ORBModel::cancelUpdate>;
using TransactionScope = UndoScope<&ORBModel::beginTransaction, &ORBModel::endTransaction, &ORBModel::rollback>;

template <void (ORBModel::*Begin)() const, void (ORBModel::*End)() const>
class [[nodiscard]] PairScope
{
public:
    explicit PairScope(ORBModel model) : m_model(std::move(model)) { (m_model.*Begin)(); }
    ~PairScope() { (m_model.*End)(); }
    Q_DISABLE_COPY_MOVE(PairScope)

private:
    ORBModel m_model;
};

using PauseEventsScope = PairScope<&ORBModel::beginPauseEvents, &ORBModel::endPauseEvents>;
using LockObserversScope = PairScope<&ORBModel::beginLockObservers, &ORBModel::endLockObservers>;

/// Sets a state of the model and, at the end, the state that it found or the one given as `after`.
template <class State, State (ORBModel::*Get)() const, void (ORBModel::*Set)(State) const>
class [[nodiscard]] StateScope
{
public:
    StateScope(const ORBModel& model, State during) : StateScope(model, during, (model.*Get)()) {}
    StateScope(ORBModel model, State during, State after) : m_model(std::move(model)), m_after(after)
    {
        (m_model.*Set)(during);
    }
    // NOLINTNEXTLINE(bugprone-exception-escape): only an empty handle throws, and then in the constructor
    ~StateScope() { (m_model.*Set)(m_after); }
    Q_DISABLE_COPY_MOVE(StateScope)

private:
    ORBModel m_model;
    State m_after;
};

using ModeScope = StateScope<ModelMode, &ORBModel::mode, &ORBModel::setMode>;

/// Sets the load state, and clears it at the end.
class [[nodiscard]] LoadStateScope : StateScope<bool, &ORBModel::loadModelState, &ORBModel::setLoadModelState>
{
public:
    explicit LoadStateScope(const ORBModel& model) : StateScope(model, true, false) {}
};
