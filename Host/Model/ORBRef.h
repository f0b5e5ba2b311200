#pragma once

#include <utility>

namespace orb {

struct Model;
struct Database;
class Table;
struct Row;

void retain(Model* model) noexcept;
void release(Model* model) noexcept;
void retain(Table* table) noexcept;
void release(Table* table) noexcept;
void retain(Row* row) noexcept;
void release(Row* row) noexcept;

/// A counted pointer into the store. Unlike Qt's it works on incomplete types, which keeps the store out of the
/// public headers.
template <class T>
class Ref
{
public:
    Ref() = default;
    explicit Ref(T* object) noexcept : m_object(object)
    {
        if (m_object)
            retain(m_object);
    }
    Ref(const Ref& other) noexcept : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref()
    {
        if (m_object)
            release(m_object);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const Ref&) const = default;

private:
    T* m_object = nullptr;
};

/// A table or a row together with the model that it needs. The object is always let go before its model.
template <class T>
class Handle
{
public:
    Handle() = default;
    Handle(Model* model, T* object) : m_model(model), m_object(object) {}
    Handle(const Handle&) = default;
    Handle(Handle&&) noexcept = default;
    Handle& operator=(Handle other) noexcept
    {
        std::swap(m_model, other.m_model);
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Handle() = default;

    T* get() const { return m_object.get(); }
    bool operator==(const Handle&) const = default;

private:
    Ref<Model> m_model;
    Ref<T> m_object;
};

} // namespace orb
