#pragma once

#include "project/BaseProj.h"

#include <cstdint>
#include <string>

namespace testing_support {

using namespace loopconv;

// A list item; counts its destructions so tests can see the list free it.
class TTestItem : public TProjObj {
public:
    using TProjObj::TProjObj;
    ~TTestItem() override { ++Destroyed; }
    const TPropTable& Props() const override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { SetProp(FName, value); }
    int32_t Size = 0; // written directly

    static inline int Destroyed = 0;

private:
    std::string FName;
};

// A subclass, so that lists can be seen to keep each item's class.
class TTestSubItem : public TTestItem {
public:
    using TTestItem::TTestItem;
    const TPropTable& Props() const override;
    std::string Extra;
};

class TTestList : public TBaseObjList {
public:
    using TBaseObjList::TBaseObjList;
    TTestItem* Item(int index) const { return static_cast<TTestItem*>(Items(index)); }
};

enum class TTestColor : uint8_t { tcRed, tcGreen, tcBlue };
enum TTestFlag { tfBold, tfItalic, tfUnderline };

// One property of every kind; fields without a setter are written directly.
class TTestObj : public TProjObj {
public:
    using TProjObj::TProjObj;
    const TPropTable& Props() const override;

    int8_t Small = -5;
    uint16_t Word = 0;
    int32_t Count() const { return FCount; }
    void SetCount(int32_t value) { SetProp(FCount, value); }
    TTestColor Color() const { return FColor; }
    void SetColor(TTestColor value) { SetProp(FColor, value); }
    bool Enabled = false;
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { SetProp(FRatio, value); }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { SetProp(FTitle, value); }
    std::string Path;
    uint8_t Flags = 0;
    int64_t Big = 0;
    TTestItem Child{this};
    TTestList Items{this};

private:
    int32_t FCount = 0;
    TTestColor FColor = TTestColor::tcGreen;
    double FRatio = 1.5;
    std::string FTitle;
};

const TEnumType& TestColorType();
const TEnumType& TestFlagType();

// A configuration file with a nested list; counts AfterLoad calls.
class TTestConfig : public TBaseConfig {
public:
    TTestConfig() { ProjName = "Test"; }
    const TPropTable& Props() const override;

    int32_t Count() const { return FCount; }
    void SetCount(int32_t value) { SetProp(FCount, value); }
    std::string Title;
    double Ratio = 0;
    TTestList Items{this};
    int AfterLoadCalls = 0;

protected:
    void AfterLoad() override { ++AfterLoadCalls; }

private:
    int32_t FCount = 7;
};

// Its property name is no XML name, so its serialised form does not parse.
class TBadNameConfig : public TBaseConfig {
public:
    const TPropTable& Props() const override;
    int32_t Value = 1;
};

} // namespace testing_support
