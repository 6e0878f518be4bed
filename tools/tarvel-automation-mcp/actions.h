#pragma once

#include <string>

#include "automation/record.h"

// The four things that the sidecar does, each with its report to the user. The tools and the command line share them.

namespace tarvel::automation {

struct Action {
    /// Whether `in` gives all that the action needs. The two faces word the lack differently.
    bool (*is_complete)(const Input& in);
    Result<std::string> (*run)(const Input& in);
};

extern const Action kCreate;
extern const Action kUpdate;
extern const Action kDelete;
extern const Action kList;

}  // namespace tarvel::automation
