#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarvel {

/// The `limit` records with the latest `timestamp`, compared as text. Records of the same time keep their order.
template <class Record>
std::vector<Record> newest_first(std::vector<Record> records, std::string Record::* timestamp, std::size_t limit) {
    std::ranges::stable_sort(records, std::greater(), timestamp);
    records.resize(std::min(records.size(), limit));
    return records;
}

}  // namespace tarvel
