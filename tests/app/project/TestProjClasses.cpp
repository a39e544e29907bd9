/*
 * Defines the property tables that drive saving, loading and Assign for the test classes. Each
 * table starts from its base class's table and adds entries. An entry pairs an element name with a
 * getter and a setter, which are either member functions or the field itself when the field is
 * written directly. Entry order is the order in which elements are written. Tables are
 * function-local statics built on first use. Item classes are registered by name during static
 * initialisation, so lists can recreate them when loading.
 */
#include "TestProjClasses.h"

namespace testing_support {

const TPropTable& TTestItem::Props() const {
    using P = TProp<TTestItem>;
    // Chained to TProjObj's table, so any inherited entries come before Name and Size.
    static const TPropTable table{TProjObj::Props(),
                                  {
                                      P::String("Name", &TTestItem::Name, &TTestItem::SetName),
                                      P::Integer("Size", &TTestItem::Size, &TTestItem::Size),
                                  }};
    return table;
}

const TPropTable& TTestSubItem::Props() const {
    using P = TProp<TTestSubItem>;
    // Extends TTestItem's table, so a TTestSubItem saves Name and Size before Extra.
    static const TPropTable table{
        TTestItem::Props(), {P::WideString("Extra", &TTestSubItem::Extra, &TTestSubItem::Extra)}};
    return table;
}

const TEnumType& TestColorType() {
    // Names follow the enumerator order of TTestColor, so index 0 is tcRed.
    static const TEnumType type = EnumOfNames({"tcRed", "tcGreen", "tcBlue"});
    return type;
}

const TEnumType& TestFlagType() {
    // A name's index is its bit in the set: tfBold is bit 0 and tfUnderline is bit 2, so 0b101
    // saves as [tfBold,tfUnderline].
    static const TEnumType type = EnumOfNames({"tfBold", "tfItalic", "tfUnderline"});
    return type;
}

const TPropTable& TTestObj::Props() const {
    using C = TTestObj;
    using P = TProp<C>;
    static const TPropTable table{TProjObj::Props(),
                                  {
                                      P::Integer("Small", &C::Small, &C::Small),
                                      P::Integer("Word", &C::Word, &C::Word),
                                      P::Integer("Count", &C::Count, &C::SetCount),
                                      P::Enum("Color", TestColorType(), &C::Color, &C::SetColor),
                                      P::Bool("Enabled", &C::Enabled, &C::Enabled),
                                      P::Float("Ratio", &C::Ratio, &C::SetRatio),
                                      P::String("Title", &C::Title, &C::SetTitle),
                                      P::WideString("Path", &C::Path, &C::Path),
                                      P::Set("Flags", TestFlagType(), &C::Flags, &C::Flags),
                                      P::Int64("Big", &C::Big, &C::Big),
                                      P::Object("Child", &C::Child),
                                      P::Object("Items", &C::Items),
                                  }};
    return table;
}

const TPropTable& TTestConfig::Props() const {
    using C = TTestConfig;
    using P = TProp<C>;
    static const TPropTable table{TBaseConfig::Props(),
                                  {
                                      P::Integer("Count", &C::Count, &C::SetCount),
                                      P::WideString("Title", &C::Title, &C::Title),
                                      P::Float("Ratio", &C::Ratio, &C::Ratio),
                                      P::Object("Items", &C::Items),
                                  }};
    return table;
}

const TPropTable& TBadNameConfig::Props() const {
    using P = TProp<TBadNameConfig>;
    static const TPropTable table{
        TBaseConfig::Props(),
        {P::Integer("Not Valid", &TBadNameConfig::Value, &TBadNameConfig::Value)}};
    return table;
}

namespace {

// Lists create their items by these names.
const bool kRegistered = [] {
    // Each registered name must match the element name a list writes for that class, which the
    // save test shows is the class name.
    RegisterProjClass<TTestItem>("TTestItem");
    RegisterProjClass<TTestSubItem>("TTestSubItem");
    return true;
}();

} // namespace

} // namespace testing_support
