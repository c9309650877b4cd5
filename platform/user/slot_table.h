// Records behind handles. A handle is a slot index in its low 16 bits and
// the slot's generation above them, so the handle of a freed record never
// names its successor and a made-up value names nothing. Guarded by the
// window-system lock, like everything the handles lead to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace user {

// Record has a member `handle` of the pointer-like handle type.
template<typename Record>
class SlotTable {
public:
    using Handle = decltype(Record::handle);

    // A new record with a fresh handle; null when the table is full.
    Record* allocate()
    {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() > max_slots)
                return nullptr;
            index = uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.generation = uint16_t(slot.generation % max_generation + 1);
        slot.record = std::make_unique<Record>();
        slot.record->handle = reinterpret_cast<Handle>((uintptr_t(slot.generation) << 16) | index);
        return slot.record.get();
    }

    void release(Record* record)
    {
        uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(record->handle) & 0xFFFF);
        if (index == 0 || index >= m_slots.size() || m_slots[index].record.get() != record)
            return;
        m_slots[index].record.reset();
        m_free.push_back(index);
    }

    Record* find(Handle handle) const
    {
        uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        uintptr_t index = value & 0xFFFF;
        uintptr_t generation = value >> 16;
        if (index == 0 || index >= m_slots.size() || generation == 0 || generation > max_generation)
            return nullptr;
        const Slot& slot = m_slots[index];
        return slot.generation == generation ? slot.record.get() : nullptr;
    }

    template<typename Fn>
    void for_each(Fn&& fn) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.record)
                fn(slot.record.get());
        }
    }

private:
    struct Slot {
        std::unique_ptr<Record> record;
        uint16_t generation = 0;
    };

    static constexpr uint32_t max_slots = 0xFFFF;
    static constexpr uint16_t max_generation = 0x7FFF;  // keeps handles positive as a LONG

    std::vector<Slot> m_slots = std::vector<Slot>(1);  // slot 0 is never used
    std::vector<uint32_t> m_free;
};

} // namespace user
