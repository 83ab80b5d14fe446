#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::model {

// What a material gives a criterion beyond its moduli and strengths (an
// allowable strain, a transverse shear strength, an inclination parameter),
// each value under the name the criterion declares for it. A material that
// gives none of a criterion's values leaves the criterion to its defaults.
// The block has a fixed capacity and knows how many values it holds.
class CriterionParameters {
public:
    static constexpr int CAPACITY = 16;
    static constexpr std::size_t NAME_CAPACITY = 31;  // bytes of a name

    struct Entry {
        std::array<char, NAME_CAPACITY + 1> name{};  // ends with a zero byte
        float value = 0.0f;

        std::string_view key() const { return std::string_view(name.data()); }
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    int size() const { return size_; }
    static constexpr int capacity() { return CAPACITY; }
    bool empty() const { return size_ == 0; }

    // The value given under `name`, if any.
    std::optional<float> find(std::string_view name) const {
        for (const Entry& entry : *this)
            if (entry.key() == name) return entry.value;
        return std::nullopt;
    }

    // Gives `name` the value `value`, in place of an earlier value of the same
    // name. Throws std::length_error when the block is full or the name is
    // longer than NAME_CAPACITY bytes.
    void set(std::string_view name, float value) {
        for (Entry& entry : entries_) {
            if (&entry == entries_.data() + size_) break;
            if (entry.key() == name) {
                entry.value = value;
                return;
            }
        }
        if (name.size() > NAME_CAPACITY || name.find('\0') != std::string_view::npos)
            throw std::length_error("a criterion parameter's name has at most " + std::to_string(NAME_CAPACITY) +
                                    " bytes: " + std::string(name));
        if (size_ == CAPACITY)
            throw std::length_error("a material holds at most " + std::to_string(CAPACITY) +
                                    " criterion parameters");
        Entry& entry = entries_[static_cast<std::size_t>(size_++)];
        name.copy(entry.name.data(), name.size());
        entry.value = value;
    }

    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }

    friend bool operator==(const CriterionParameters&, const CriterionParameters&) = default;

private:
    int size_ = 0;
    std::array<Entry, CAPACITY> entries_{};
};

}  // namespace velmora::model
