#pragma once

#include "automation/record.h"
#include "platform/path.h"

namespace tarvel::automation {

/// Stores a new automation, under `in.ID` if one is given. An automation with that id is written over.
Result<Automation> Create(const Path& codexHome, Input in, const ZonedTime& now);

/// Changes the fields that `in` gives of the automation `in.ID`. Only a changed rule moves its next run.
Result<Automation> Update(const Path& codexHome, const Input& in, const ZonedTime& now);

}  // namespace tarvel::automation
