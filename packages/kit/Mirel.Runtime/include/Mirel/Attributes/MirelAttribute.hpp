#pragma once
// Inspector attributes are data: each records its constructor's arguments for an editor
// to read. They are attached to members by registration (FieldInfo::attributes).
//
// MirelAttribute turns a priority band and a draw order into the drawing order an
// editor sorts by: order = 2147483647 - drawOrder - 1000 * priority (32-bit wrap).
#include <cstdint>

namespace Mirel {

// Base of every attribute.
class Attribute {
public:
    virtual ~Attribute() = default;
};

// An attribute an editor draws a field with; it carries the drawing order.
class PropertyAttribute : public Attribute {
public:
    std::int32_t order = 0;
};

class MirelAttribute : public PropertyAttribute {
public:
    enum class Priority : std::int32_t { Test = 1, PreContainer = 2, Container = 3, Field = 4, Validation = 5, Control = 6 };

protected:
    MirelAttribute(const Priority priority, const std::int32_t drawOrder) noexcept {
        const std::uint32_t value = 2147483647U - static_cast<std::uint32_t>(drawOrder) -
                                    1000U * static_cast<std::uint32_t>(priority);
        order = static_cast<std::int32_t>(value);
    }
};

enum class MessageType : std::int32_t { Info = 0, Warning = 1, Error = 2 };
enum class FieldLocation : std::int32_t { Above = 0, Below = 1, Left = 2, Right = 3 };
enum class FieldAlign : std::int32_t { Start = 0, Center = 1, End = 2 };
enum class FlexDirection : std::int32_t { Column = 0, ColumnReverse = 1, Row = 2, RowReverse = 3 };

}  // namespace Mirel
