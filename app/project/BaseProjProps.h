/*
 * Builds the TPropInfo entries of class C. Every scalar kind goes through Scalar, which wraps a
 * read access, a write access and a pair of text converters into GetText, SetText and Copy
 * closures. Object hands out references to a nested member instead. static_asserts restrict each
 * kind's value type at compile time, using TValue to find the type the read access yields.
 */
#pragma once

#include "project/BaseProjObj.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace loopconv {

// Builds the entries of a class's property table, one line per property:
//
//   using P = TProp<TMyObj>;
//   static const TPropTable table{TProjObj::Props(), {
//       P::Integer("Width", &TMyObj::Width, &TMyObj::SetWidth),
//       P::Bool("Loop", &TMyObj::FLoop, &TMyObj::FLoop),
//       P::Object("Items", &TMyObj::FItems),
//   }};
//
// Read access is a field or a const getter; write access is a field (written directly, no
// change report) or a setter.
template <class C> class TProp {
public:
    template <class R, class W> static TPropInfo Integer(std::string name, R read, W write) {
        using V = TValue<R>;
        // Only integers of up to 32 bits are accepted here; bool goes through Bool and 64-bit
        // values through Int64.
        static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool> && sizeof(V) <= 4);
        // The optional always holds a value, so SetText always writes whatever TextToInt returns.
        return Scalar(std::move(name), TPropKind::Integer, read, write, &IntToText<V>,
                      [](const std::string& text) { return std::optional(TextToInt<V>(text)); });
    }

    template <class R, class W> static TPropInfo Int64(std::string name, R read, W write) {
        static_assert(std::is_same_v<TValue<R>, int64_t>);
        TPropInfo info =
            Scalar(std::move(name), TPropKind::Int64, read, write, &IntToText<int64_t>,
                   [](const std::string& t) { return std::optional(TextToInt<int64_t>(t)); });
        // Because Copy is empty, Assign skips the property.
        info.Copy = nullptr; // Assign leaves 64-bit integers alone
        return info;
    }

    template <class R, class W> static TPropInfo Float(std::string name, R read, W write) {
        static_assert(std::is_same_v<TValue<R>, double>);
        return Scalar(std::move(name), TPropKind::Float, read, write, &FloatToText,
                      [](const std::string& text) { return std::optional(TextToFloat(text)); });
    }

    template <class R, class W> static TPropInfo String(std::string name, R read, W write) {
        return Text(std::move(name), TPropKind::String, read, write);
    }

    // Unicode text, held as UTF-8 like every string of the program.
    template <class R, class W> static TPropInfo WideString(std::string name, R read, W write) {
        return Text(std::move(name), TPropKind::WideString, read, write);
    }

    template <class R, class W>
    static TPropInfo Enum(std::string name, TEnumType type, R read, W write) {
        using V = TValue<R>;
        return Scalar(
            std::move(name), TPropKind::Enumeration, read, write,
            [type](V value) { return type.Name(static_cast<int>(value)); },
            [type](const std::string& text) -> std::optional<V> {
                // The text is trimmed before the name lookup. A name unknown to the type gives
                // nullopt, so nothing is written.
                if (const std::optional<int> ordinal = type.Value(std::string(TrimBlanks(text))))
                    return static_cast<V>(*ordinal);
                return std::nullopt;
            });
    }

    template <class R, class W> static TPropInfo Bool(std::string name, R read, W write) {
        // A bool is saved as an enumeration with BooleanType's names, and its Kind is Enumeration.
        return Enum(std::move(name), BooleanType(), read, write);
    }

    // The value is a bit mask by element ordinal.
    template <class R, class W>
    static TPropInfo Set(std::string name, TEnumType element, R read, W write) {
        using V = TValue<R>;
        static_assert(std::is_unsigned_v<V> && !std::is_same_v<V, bool>);
        return Scalar(
            std::move(name), TPropKind::Set, read, write,
            [element](V value) { return SetToText(value, element); },
            [element](const std::string& text) -> std::optional<V> {
                // The mask width in bits is passed along, for example 8 for a uint8_t. A nullopt
                // result writes nothing.
                if (const auto bits = TextToSet(text, element, sizeof(V) * 8))
                    return static_cast<V>(*bits);
                return std::nullopt;
            });
    }

    // A nested TProjObj or TBaseObjList held as a member, constructed with the holder as owner.
    template <class M> static TPropInfo Object(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<TPersistent, M>);
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = TPropKind::Object;
        // The static_cast to C assumes the entry is used only with objects of the class whose
        // table holds it.
        info.Nested = [member](TProjObj& object) -> TPersistent& {
            return static_cast<C&>(object).*member;
        };
        info.ConstNested = [member](const TProjObj& object) -> const TPersistent& {
            return static_cast<const C&>(object).*member;
        };
        return info;
    }

private:
    // TValue is the decayed type that read returns on a const C. For example, a field pointer int
    // C::* yields int, and a getter returning const std::string& yields std::string.
    template <class R> using TValue = std::remove_cvref_t<std::invoke_result_t<R, const C&>>;

    template <class W, class V> static void Write(C& object, W write, const V& value) {
        // A field pointer is assigned directly, with no Changed; a setter is called as a member
        // function and can report.
        if constexpr (std::is_member_object_pointer_v<W>)
            object.*write = value;
        else
            (object.*write)(value);
    }

    template <class R, class W>
    static TPropInfo Text(std::string name, TPropKind kind, R read, W write) {
        static_assert(std::is_same_v<TValue<R>, std::string>);
        return Scalar(
            std::move(name), kind, read, write, [](const std::string& value) { return value; },
            [](const std::string& text) { return std::optional(text); });
    }

    // ToText: value -> text; FromText: text -> optional value, nullopt writes nothing.
    template <class R, class W, class ToText, class FromText>
    static TPropInfo Scalar(std::string name, TPropKind kind, R read, W write, ToText toText,
                            FromText fromText) {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.GetText = [read, toText](const TProjObj& object) {
            // std::invoke accepts both a field pointer and a const member function as the read
            // access.
            return toText(std::invoke(read, static_cast<const C&>(object)));
        };
        info.SetText = [write, fromText](TProjObj& object, const std::string& text) {
            if (const auto value = fromText(text))
                Write(static_cast<C&>(object), write, *value);
        };
        info.Copy = [read, write](TProjObj& target, const TProjObj& source) {
            // Copy reads the source through read and writes the target through write. A
            // setter-backed property therefore reports on the target, where Assign holds the
            // report.
            Write(static_cast<C&>(target), write, std::invoke(read, static_cast<const C&>(source)));
        };
        return info;
    }
};

} // namespace loopconv
