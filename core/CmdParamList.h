// The command line as an ordered list of name/value pairs. main hands the arguments after the program
// path to CmdParamList::parse; the option readers then look the names up. Accepted forms: -name=value,
// --name=value, -name followed by its value as the next argument, and -flag alone (empty value).
//
//   CmdParamList params;
//   if (params.parse(arguments) < 0) { /* "ERROR: Command line couldn't be parsed. Exiting!" */ }
//   for (int i = params.findIndex("VARIABLE_x", -1); i >= 0; i = params.findIndex("VARIABLE_x", i)) ...
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/GrowableArray.h"
#include "core/PString.h"

// One parameter: owned texts; after parsing the value is never null.
class CmdParamPair {
public:
    char* name = nullptr;
    char* value = nullptr;
    // True when the value was written ("-name=..." or the next argument), even as an empty text; false
    // for a flag alone ("-name").
    bool valueWritten = false;

    CmdParamPair() = default;
    CmdParamPair(const CmdParamPair& other);
    CmdParamPair& operator=(const CmdParamPair& other);
    ~CmdParamPair();

    // True when the name equals `name` exactly.
    bool hasName(const char* wanted) const;
    // When the name equals `name`: copies the value (cut to size - 1, terminated) and returns 1; else 0.
    int getValue(const char* wanted, char* buffer, size_t size) const;
    // 1 and the value stored when it is a strict signed 32-bit decimal; else 0, `out` untouched.
    int getInt(int32_t& out) const;
    // Replace the field by a copy of `length` bytes of `text` and a NUL (false when memory ran out).
    bool setName(const char* text, size_t length);
    bool setValue(const char* text, size_t length);
    // Frees both texts.
    void clear();
};

class CmdParamList {
public:
    static constexpr int32_t kGrowthStep = 100;

    PtrArray<CmdParamPair> params{kGrowthStep};  // owned pairs, in argument order

    CmdParamList() = default;
    CmdParamList(const CmdParamList&) = delete;
    CmdParamList& operator=(const CmdParamList&) = delete;
    ~CmdParamList();

    // Appends the pairs of the arguments; 0 on success, -1 on a value with no option before it (the
    // pairs appended before it stay).
    int parse(const PStringArray& arguments);
    // Index of the first pair after `after` (-1: from the start) whose name equals `name`, ignoring ASCII
    // letter case; -1 when there is none or `after` + 1 lies outside the list.
    int findIndex(const char* name, int after) const;
    // The pair's strict integer value, as CmdParamPair::getInt.
    static int getInt(const CmdParamPair& pair, int32_t& out);
    // Appends an empty pair and returns it (null when memory ran out).
    CmdParamPair* addPair();

    int32_t getCount() const { return params.count; }
    CmdParamPair* getPair(int32_t index) const {
        return index >= 0 && index < params.count ? params.items[index] : nullptr;
    }

    // Frees every pair and the array.
    void clear();
};
