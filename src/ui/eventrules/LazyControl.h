#pragma once

#include <functional>
#include <utility>

// A group of controls built together the first time one of them is reached for, so start-up pays
// only for what the first view shows.
class LazyView
{
public:
    explicit LazyView(std::function<void()> build) : m_build(std::move(build)) {}
    LazyView(const LazyView&) = delete;
    LazyView& operator=(const LazyView&) = delete;

    bool isBuilt() const { return m_built; }
    void ensureBuilt()
    {
        if (m_built)
            return;
        // Set first: the build itself reaches for the controls it has just made.
        m_built = true;
        m_build();
    }

private:
    std::function<void()> m_build;
    bool m_built = false;
};

// One control of a LazyView. Reads like the plain pointer it wraps; reaching for it builds its
// view, so no caller ever meets a null control.
template <typename T> class LazyControl
{
public:
    T* get() const
    {
        if (!m_control && m_view)
            m_view->ensureBuilt();
        return m_control;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    // Without building the view: null until it is built.
    T* ifBuilt() const { return m_control; }

    void bind(LazyView* view) { m_view = view; }
    LazyControl& operator=(T* control)
    {
        m_control = control;
        return *this;
    }

private:
    T* m_control = nullptr;
    LazyView* m_view = nullptr;
};
