#pragma once

#include <array>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/json_read.h"

namespace tarvel::host {

/// The value that resolves a call, or the one that rejects it.
using Answer = std::expected<Json, Json>;

/// Settles a call. Use it exactly once, from any thread.
using Respond = std::function<void(const Answer&)>;

/// Something that the page can call by name. The router runs it on the main thread, which must never wait on the
/// network, on another program or on the credential store, nor on a lock that is held while those are waited on or
/// while a worker rewrites a file: such a command goes to a worker (`on_worker`), or to a lane (`on_lane`).
struct Command {
    std::string_view name;
    std::function<void(const Json& args, const Respond& respond)> run;
    /// The keys of the argument object, and the event that answers in place of the call, if any: what the page's
    /// own table of the commands has to agree with.
    std::vector<std::string_view> keys = {};
    std::string_view event = {};
};

using Commands = std::vector<Command>;

/// The argument `key` of a call to `command_name`, or the standard rejection text.
template <class T>
Result<T> read_argument(std::string_view command_name, const Json& args, std::string_view key) {
    auto value = read_member<T>(args, key);
    if (!value) return fail("invalid argument `{}` of command `{}`: {}", key, command_name, value.error());
    return value;
}

namespace detail {

/// The type that holds an argument for a parameter that only views it.
template <class T>
struct Owned : std::type_identity<T> {};
template <>
struct Owned<std::string_view> : std::type_identity<std::string> {};
template <class T>
struct Owned<std::optional<T>> : std::type_identity<std::optional<typename Owned<T>::type>> {};

template <class Returned, class... Parameters>
std::tuple<typename Owned<std::remove_cvref_t<Parameters>>::type...> arguments_of(Returned (*)(Parameters...));

}  // namespace detail

/// The parameters of `Function`, each named by its key in a call's argument object.
template <auto Function>
struct Signature {
    using Arguments = decltype(detail::arguments_of(Function));

    std::string_view command_name;
    std::array<std::string_view, std::tuple_size_v<Arguments>> keys;

    template <class... Keys>
        requires(sizeof...(Keys) == std::tuple_size_v<Arguments>)
    explicit Signature(std::string_view name, Keys... key) : command_name(name), keys{key...} {}

    /// In the order of the parameters, stopping at the first that is missing or mistyped.
    Result<Arguments> read(const Json& args) const {
        Arguments arguments;
        Result<void> outcome;
        auto key = keys.begin();
        const auto read_next = [&]<class T>(T& argument) -> Result<void> {
            argument = TRY(read_argument<T>(command_name, args, *key++));
            return {};
        };
        std::apply([&](auto&... argument) { std::ignore = ((outcome = read_next(argument)) && ...); }, arguments);
        TRY(outcome);
        return arguments;
    }

    /// Nothing answers null, and a failed `std::expected` rejects with the JSON form of its error.
    static Answer call(const Arguments& arguments) {
        using Returned = decltype(std::apply(Function, arguments));
        if constexpr (std::is_void_v<Returned>) {
            std::apply(Function, arguments);
            return Json();
        } else if constexpr (tarvel::detail::is_instance<Returned, std::expected>) {
            const Returned result = std::apply(Function, arguments);
            if (!result) return std::unexpected(Json(result.error()));
            if constexpr (std::is_void_v<typename Returned::value_type>) {
                return Json();
            } else {
                return Json(*result);
            }
        } else {
            return Json(std::apply(Function, arguments));
        }
    }
};

/// A row of a command table: `command<add_mcp_server>("add_mcp_server", "name", "command", "args")`.
/// The function's parameters give the arguments their types (see `read_json`), and its result is the answer.
template <auto Function, class... Keys>
Command command(std::string_view name, Keys... keys) {
    return {name,
            [signature = Signature<Function>(name, keys...)](const Json& args, const Respond& respond) {
                const auto arguments = signature.read(args);
                respond(arguments ? signature.call(*arguments) : std::unexpected(Json(arguments.error())));
            },
            {keys...}};
}

/// `row`, for a function that answers at once and tells how its work went through `event`.
inline Command answering_through(std::string_view event, Command row) {
    row.event = event;
    return row;
}

}  // namespace tarvel::host
