#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

namespace tarvel {

/// Calls `work` once with each index below `count`, on several threads and in no particular order, and returns when all
/// calls have. An exception reaches the caller.
void for_each_in_parallel(std::size_t count, const std::function<void(std::size_t index)>& work);

/// The values that `examine` finds in `items`, in the order of the items. It answers an optional, and runs as above.
template <class Item, class Examine>
auto gather_in_parallel(const std::vector<Item>& items, Examine examine) {
    using Finding = std::invoke_result_t<Examine, const Item&>;
    std::vector<Finding> findings(items.size());
    for_each_in_parallel(items.size(), [&](std::size_t index) { findings[index] = examine(items[index]); });

    std::vector<typename Finding::value_type> values;
    for (Finding& finding : findings) {
        if (finding) values.push_back(*std::move(finding));
    }
    return values;
}

}  // namespace tarvel
