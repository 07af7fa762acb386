#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for the scope (unsets it for a null value), and restores it on
// every way out.
class Scoped_Env {
public:
    Scoped_Env(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    Scoped_Env(const char* name, const std::string& value) : Scoped_Env(name, value.c_str()) {}
    ~Scoped_Env() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    Scoped_Env(const Scoped_Env&) = delete;
    Scoped_Env& operator=(const Scoped_Env&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
