// PredefinedVariablesCallback: how the variable store asks its owner for the values of the predefined
// variables, names that are computed at each lookup and never stored. The installer implements it; the
// store asks it first for every name that does not begin with '$', so a predefined name shadows a stored
// variable of the same name and cannot be set.
//
//   class Engine : public PredefinedVariablesCallback {
//       int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) override;
//   };
#pragma once

#include <cstdint>

class PredefinedVariablesCallback {
public:
    // 1 when the name is predefined and answered, its value copied into `out` (at most outSize - 1 bytes
    // and a NUL); 2 when it is not predefined or its value cannot be had, and the store goes on as for any
    // other name. `out` may be null (the name is then only recognised); nothing is written when outSize
    // is below 1. Called under the store's lock.
    virtual int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) = 0;

protected:
    PredefinedVariablesCallback() = default;
    PredefinedVariablesCallback(const PredefinedVariablesCallback&) = default;
    PredefinedVariablesCallback& operator=(const PredefinedVariablesCallback&) = default;
    // The owner is destroyed through its own type, never through this interface.
    ~PredefinedVariablesCallback() = default;
};
