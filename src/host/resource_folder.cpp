/*
 * Finds the running executable's folder and builds paths in it; a failure to find the executable
 * is passed on.
 */
#include "host/resource_folder.h"

#include "platform/environment.h"

namespace tarvel::host {

Result<Path> resource_folder() {
    const Path executable = TRY(executable_path());
    return executable.parent_path();
}

Result<Path> sidecar_path(std::string_view name) {
    const Path folder = TRY(resource_folder());
    return folder / executable_name(name);
}

}  // namespace tarvel::host
