#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace loopconv {

class TPersistent;
class TProjObj;

// The property kinds that the framework saves, loads and copies.
enum class TPropKind { Integer, Enumeration, Float, String, Set, WideString, Int64, Object };

// One published property. Scalar kinds travel as their text form; an object kind hands out the
// nested object, which saves, loads and copies itself. Built with TProp (BaseProjProps.h).
struct TPropInfo {
    std::string Name; // also the XML element name
    TPropKind Kind = TPropKind::Integer;
    std::function<std::string(const TProjObj&)> GetText;
    // Writes through the property's write access; text that names no value of an enumeration
    // or set writes nothing.
    std::function<void(TProjObj&, const std::string&)> SetText;
    // Empty where Assign copies nothing (64-bit integers; objects assign themselves).
    std::function<void(TProjObj& target, const TProjObj& source)> Copy;
    std::function<TPersistent&(TProjObj&)> Nested;
    std::function<const TPersistent&(const TProjObj&)> ConstNested;
};

// A class's published properties in order: its base class's first, then its own.
class TPropTable {
public:
    TPropTable() = default;
    TPropTable(const TPropTable& base, std::initializer_list<TPropInfo> own);

    const TPropInfo* Find(const std::string& name) const;
    auto begin() const { return FProps.begin(); }
    auto end() const { return FProps.end(); }
    size_t size() const { return FProps.size(); }

private:
    std::vector<TPropInfo> FProps;
};

} // namespace loopconv
