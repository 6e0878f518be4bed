#include "platform/windows/spawn.h"

#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/windows/command_line.h"
#include "platform/windows/open_file.h"

namespace tarvel {
namespace {

/// The system's own search would begin in the working folder.
Result<Path> find_program(Path program) {
    const bool is_bare_name = !program.has_parent_path();
    if (!program.has_extension() && (is_bare_name || !is_file(program))) program += ".exe";
    if (!is_bare_name) return program.make_preferred();
    const std::string search_path = replace_all(env_var("PATH").value_or(""), "\"", "");
    for (const std::string_view folder : split(search_path, ';')) {
        const Path candidate = Path(folder) / program;
        if (candidate.is_absolute() && is_file(candidate)) return candidate;
    }
    return system_failure(ERROR_FILE_NOT_FOUND);
}

struct Invocation {
    std::wstring executable;
    std::wstring line;
};

Result<Invocation> invocation_of(const Launch& launch) {
    const Path program = TRY(find_program(launch.program));
    std::vector<std::string> words = launch.args;
    words.insert(words.begin(), path_text(program));
    // The full form is also what counts for the extension: the system drops dots and blanks at the end of a name.
    const std::wstring executable = TRY(system_path(program));
    if (!is_one_of(ascii_lower(path_text(Path(executable).extension())), {".bat", ".cmd"})) {
        const std::string line = TRY(command_line(words));
        return Invocation{executable, wide(line)};
    }
    if (!is_file(program)) return system_failure(ERROR_FILE_NOT_FOUND);
    const std::string line = TRY(batch_command_line(words));
    const std::wstring system = TRY(text_from(GetSystemDirectoryW));
    return Invocation{system + LR"(\cmd.exe)", wide(line)};
}

/// The order in which the system wants an environment: by name, whatever the case.
struct NameOrder {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    }
};

std::map<std::wstring, std::wstring, NameOrder> inherited_variables() {
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> block(GetEnvironmentStringsW(),
                                                                             &FreeEnvironmentStringsW);
    std::map<std::wstring, std::wstring, NameOrder> variables;
    for (const wchar_t* next = block.get(); next && *next; next += std::wcslen(next) + 1) {
        const std::wstring_view entry = next;
        // A name may itself begin with "=".
        const auto equals = entry.find(L'=', 1);
        if (equals != entry.npos) variables.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return variables;
}

Result<std::wstring> environment_block(const Launch& launch) {
    auto variables = inherited_variables();
    for (const auto& [name, value] : launch.env) {
        if (name.contains('\0') || value.value_or("").contains('\0')) return system_failure(ERROR_INVALID_PARAMETER);
        variables.erase(wide(name));
        if (value) variables.emplace(wide(name), wide(*value));
    }
    std::wstring block;
    for (const auto& [name, value] : variables) block += name + L'=' + value + L'\0';
    return block + L'\0';
}

/// Without such a list, a child would also get the pipes of any other child that is starting at that moment.
class InheritedHandles {
public:
    Result<void> limit_to(ChildStreams& streams) {
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (!streams[i]) streams[i] = TRY(owned(open_shared(L"NUL", GENERIC_READ | GENERIC_WRITE)));
            handles_[i] = streams[i].get();
            TRY(outcome(SetHandleInformation(handles_[i], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)));
        }
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        TRY(outcome(InitializeProcThreadAttributeList(list, 1, 0, &size)));
        list_.reset(list);
        return outcome(UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                                 sizeof handles_, nullptr, nullptr));
    }

    STARTUPINFOEXW startup_info() const {
        return {{.cb = sizeof(STARTUPINFOEXW),
                 .dwFlags = STARTF_USESTDHANDLES,
                 .hStdInput = handles_[0],
                 .hStdOutput = handles_[1],
                 .hStdError = handles_[2]},
                list_.get()};
    }

private:
    std::array<HANDLE, 3> handles_{};
    std::vector<std::byte> storage_;
    std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, decltype(&DeleteProcThreadAttributeList)> list_{
        nullptr, &DeleteProcThreadAttributeList};
};

}  // namespace

Result<OwnedHandle> spawn(const Launch& launch, ChildStreams streams) {
    Invocation invocation = TRY(invocation_of(launch));
    std::wstring environment = TRY(environment_block(launch));
    const std::wstring folder = TRY(system_path(launch.working_folder.value_or(Path())));
    InheritedHandles inherited;
    TRY(inherited.limit_to(streams));

    STARTUPINFOEXW startup = inherited.startup_info();
    PROCESS_INFORMATION started{};
    TRY(outcome(CreateProcessW(invocation.executable.c_str(), invocation.line.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                               environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo,
                               &started)));
    CloseHandle(started.hThread);
    return OwnedHandle(started.hProcess);
}

}  // namespace tarvel
