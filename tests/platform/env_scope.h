// Sets an environment variable for the life of a scope (null: unset) and restores it afterwards.
#pragma once

#include <cstdlib>
#include <string>

class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name(name)
    {
        const char* old = getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope()
    {
        if (had) setenv(name.c_str(), saved.c_str(), 1);
        else unsetenv(name.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string name;
    bool had = false;
    std::string saved;
};
