// Little-endian fields read out of a file's bytes. Every read is checked
// against the end; a read past it gives 0 and marks the view as failed, so
// a parser reads a whole record and checks once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class LeBytes {
public:
    explicit LeBytes(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    bool ok() const { return m_ok; }
    size_t size() const { return m_bytes.size(); }

    bool has(size_t offset, size_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    uint8_t u8(size_t offset) { return uint8_t(field(offset, 1)); }
    uint16_t u16(size_t offset) { return uint16_t(field(offset, 2)); }
    uint32_t u32(size_t offset) { return uint32_t(field(offset, 4)); }
    int32_t i32(size_t offset) { return int32_t(u32(offset)); }

    // The bytes from offset on, length long; empty (and failed) when they
    // are not all there.
    std::span<const uint8_t> slice(size_t offset, size_t length)
    {
        if (!has(offset, length)) {
            m_ok = false;
            return {};
        }
        return m_bytes.subspan(offset, length);
    }

private:
    uint64_t field(size_t offset, size_t length)
    {
        if (!has(offset, length)) {
            m_ok = false;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = length; i-- > 0;)
            value = (value << 8) | m_bytes[offset + i];
        return value;
    }

    std::span<const uint8_t> m_bytes;
    bool m_ok = true;
};
