#include "diagnostics/selftest_step.h"

#include "base/json.h"

namespace tarvel {

Json SelftestStep::to_json() const {
    return {{"step", step}, {"ok", verdict.ok}, {"http_status", verdict.http_status}, {"detail", verdict.detail}};
}

}  // namespace tarvel
