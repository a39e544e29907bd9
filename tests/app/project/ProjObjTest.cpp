/*
 * Checks the property-table machinery of TProjObj through the test classes: saving to XML, loading
 * back, change reporting, Assign and Delete. SaveToXML writes one child element per table entry,
 * with nested objects and lists as subtrees, and LoadFromXML reads them back by element name.
 * Setters go through SetProp, which marks the object Modified and calls OnChange. A change also
 * reaches the owning list and its owner, while loading calls no handler. FillAllKinds moves every
 * property off its default, so round trips and Assign are tested on real values.
 */
#include "TestProjClasses.h"

#include "loopconv/EngineError.h"
#include "project/BaseProjXmlFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Every kind away from its default, nested objects included.
void FillAllKinds(TTestObj& obj) {
    // Values at or near the limits of each integer width show any loss of range in saving or
    // loading.
    obj.Small = -128;
    obj.Word = 65535;
    obj.SetCount(-2147483647);
    obj.SetColor(TTestColor::tcBlue);
    obj.Enabled = true;
    obj.SetRatio(0.1);
    // Markup characters and quotes have to survive escaping on save and unescaping on load.
    obj.SetTitle("Grüße <&> \"quoted\"");
    // Non-ASCII text, including a character outside the basic plane that takes four UTF-8 bytes.
    obj.Path = "/home/ü/日本/🎞";
    // Bits 0 and 2, tfBold and tfUnderline, saved as the set text [tfBold,tfUnderline].
    obj.Flags = 0b101;
    obj.Big = -9000000000;
    obj.Child.SetName("child");
    obj.Child.Size = 4;
    auto item = std::make_unique<TTestItem>();
    item->SetName("first");
    obj.Items.Add(std::move(item));
    // A subclass item checks that the list saves each item under its own class name and recreates
    // that class on load.
    auto sub = std::make_unique<TTestSubItem>();
    sub->Extra = "sub ✓";
    obj.Items.Add(std::move(sub));
}

std::vector<std::string> ChildNames(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children())
        names.push_back(child.name());
    return names;
}

TEST(ProjObjTest, SaveWritesOneElementPerPropertyInTableOrder) {
    TTestObj obj;
    FillAllKinds(obj);
    pugi::xml_document doc;
    obj.SaveToXML(doc.append_child("Root"));
    const pugi::xml_node root = doc.child("Root");

    // Elements come in the order of TTestObj's property table, not alphabetically.
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"Small", "Word", "Count", "Color", "Enabled", "Ratio",
                                        "Title", "Path", "Flags", "Big", "Child", "Items"}));
    const std::pair<const char*, const char*> texts[] = {
        {"Small", "-128"},
        {"Word", "65535"},
        {"Count", "-2147483647"},
        {"Color", "tcBlue"},
        {"Enabled", "True"},
        {"Ratio", "0.1"},
        {"Title", "Grüße <&> \"quoted\""},
        {"Path", "/home/ü/日本/🎞"},
        {"Flags", "[tfBold,tfUnderline]"},
        {"Big", "-9000000000"},
    };
    // Enums and sets are saved by name, booleans as True, and floats in their shortest form.
    for (const auto& [name, text] : texts)
        EXPECT_STREQ(root.child(name).text().get(), text) << name;
    EXPECT_EQ(ChildNames(root.child("Child")), (std::vector<std::string>{"Name", "Size"}));
    // List items are saved as elements named after their registered class.
    EXPECT_EQ(ChildNames(root.child("Items")),
              (std::vector<std::string>{"TTestItem", "TTestSubItem"}));
    EXPECT_STREQ(root.child("Items").child("TTestSubItem").child("Extra").text().get(), "sub ✓");
}

TEST(ProjObjTest, LoadReadsBackWhatSaveWrote) {
    TTestObj source;
    FillAllKinds(source);
    pugi::xml_document doc;
    source.SaveToXML(doc.append_child("Root"));

    TTestObj loaded;
    loaded.LoadFromXML(doc.child("Root"));
    EXPECT_EQ(loaded.Small, source.Small);
    EXPECT_EQ(loaded.Word, source.Word);
    EXPECT_EQ(loaded.Count(), source.Count());
    EXPECT_EQ(loaded.Color(), source.Color());
    EXPECT_EQ(loaded.Enabled, source.Enabled);
    EXPECT_EQ(loaded.Ratio(), source.Ratio());
    EXPECT_EQ(loaded.Title(), source.Title());
    EXPECT_EQ(loaded.Path, source.Path);
    EXPECT_EQ(loaded.Flags, source.Flags);
    EXPECT_EQ(loaded.Big, source.Big);
    EXPECT_EQ(loaded.Child.Name(), "child");
    EXPECT_EQ(loaded.Child.Size, 4);
    ASSERT_EQ(loaded.Items.Count(), 2);
    EXPECT_EQ(loaded.Items.Item(0)->Name(), "first");
    // The loaded list created a TTestSubItem from the element name, not a plain TTestItem, and set
    // the list as its owner.
    auto* sub = dynamic_cast<TTestSubItem*>(loaded.Items.Items(1));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Extra, "sub ✓");
    EXPECT_EQ(sub->Owner(), &loaded.Items);
}

// Xml is wrapped in a Root element, and Check runs on the object loaded from it.
struct TLoadCase {
    const char* Xml; // children of the root element
    std::function<void(const TTestObj&)> Check;
};

// Starts from Count 9, Ratio 1.5, Big 5, Flags [tfItalic], Color tcGreen, Enabled false.
TEST(ProjObjTest, LoadHandlesEachElementOnItsOwn) {
    // Text that fails to parse or is out of range writes zero (Count abc, Small 200, Big 12x). An
    // unknown enum name or set member keeps the old value: tcPurple leaves tcGreen, and
    // [tfBold,tfNone] leaves 2. Unknown or wrong-case elements are skipped, and with a repeated
    // element the last one wins.
    const TLoadCase cases[] = {
        {"<Count>abc</Count>", [](const TTestObj& o) { EXPECT_EQ(o.Count(), 0); }},
        {"<Count> 12 </Count>", [](const TTestObj& o) { EXPECT_EQ(o.Count(), 12); }},
        {"<Small>200</Small>", [](const TTestObj& o) { EXPECT_EQ(o.Small, 0); }},
        {"<Ratio>x</Ratio>", [](const TTestObj& o) { EXPECT_EQ(o.Ratio(), 0); }},
        {"<Ratio>0,75</Ratio>", [](const TTestObj& o) { EXPECT_EQ(o.Ratio(), 0.75); }},
        {"<Big>12x</Big>", [](const TTestObj& o) { EXPECT_EQ(o.Big, 0); }},
        {"<Color>tcPurple</Color>",
         [](const TTestObj& o) { EXPECT_EQ(o.Color(), TTestColor::tcGreen); }},
        {"<Color>tcRed</Color>",
         [](const TTestObj& o) { EXPECT_EQ(o.Color(), TTestColor::tcRed); }},
        {"<Enabled>True</Enabled>", [](const TTestObj& o) { EXPECT_TRUE(o.Enabled); }},
        {"<Enabled>yes</Enabled>", [](const TTestObj& o) { EXPECT_FALSE(o.Enabled); }},
        {"<Flags>[tfBold,tfNone]</Flags>", [](const TTestObj& o) { EXPECT_EQ(o.Flags, 2); }},
        {"<Flags>[]</Flags>", [](const TTestObj& o) { EXPECT_EQ(o.Flags, 0); }},
        {"<Title>  </Title>", [](const TTestObj& o) { EXPECT_EQ(o.Title(), "  "); }},
        {"<Title/>", [](const TTestObj& o) { EXPECT_EQ(o.Title(), ""); }},
        {"<Title><![CDATA[a<b]]></Title>", [](const TTestObj& o) { EXPECT_EQ(o.Title(), "a<b"); }},
        {"<Unknown>5</Unknown><count>1</count>",
         [](const TTestObj& o) { EXPECT_EQ(o.Count(), 9); }},
        {"<Count>1</Count><Count>2</Count>", [](const TTestObj& o) { EXPECT_EQ(o.Count(), 2); }},
        {"<Child><Size>3</Size></Child>",
         [](const TTestObj& o) {
             EXPECT_EQ(o.Child.Size, 3);
             EXPECT_EQ(o.Child.Name(), "kept");
         }},
        {"\n  <Count>\n3</Count>\n", [](const TTestObj& o) { EXPECT_EQ(o.Count(), 3); }},
    };
    for (const TLoadCase& c : cases) {
        SCOPED_TRACE(c.Xml);
        TTestObj obj;
        // Non-default starting values let a case tell keeping the old value apart from writing
        // zero.
        obj.SetCount(9);
        obj.Big = 5;
        obj.Flags = 2;
        obj.Child.SetName("kept");
        pugi::xml_document doc;
        const std::string xml = std::string("<Root>") + c.Xml + "</Root>";
        // With the project's parse options, the whitespace-only Title keeps its two spaces, which
        // pugixml's default options would drop.
        ASSERT_TRUE(doc.load_string(xml.c_str(), kXmlParseOptions));
        obj.LoadFromXML(doc.document_element());
        c.Check(obj);
    }
}

TEST(ProjObjTest, LoadingReportsNoChangeAndLeavesModifiedSet) {
    TTestObj parent;
    int parentCalls = 0, childCalls = 0;
    parent.OnChange = [&](TProjObj&) { ++parentCalls; };
    parent.Child.OnChange = [&](TProjObj&) { ++childCalls; };
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Child><Name>new</Name><Size>2</Size></Child>"));

    // Loading sets Modified on the loaded object but calls no OnChange and does not mark the
    // owner.
    parent.Child.LoadFromXML(doc.document_element());

    EXPECT_EQ(parent.Child.Name(), "new");
    EXPECT_TRUE(parent.Child.Modified);
    EXPECT_FALSE(parent.Child.Loading());
    EXPECT_EQ(childCalls, 0);
    EXPECT_EQ(parentCalls, 0);
    EXPECT_FALSE(parent.Modified);
}

TEST(ProjObjTest, ChangeIsReportedUpThroughListsAndOwners) {
    TTestObj parent;
    parent.Items.Add(std::make_unique<TTestItem>());
    // Adding the item marked both objects modified; clearing them here means the later true values
    // come from the rename alone.
    parent.Modified = parent.Items.Modified = false;
    std::vector<TProjObj*> itemSenders, parentSenders;
    TTestItem* item = parent.Items.Item(0);
    item->OnChange = [&](TProjObj& sender) { itemSenders.push_back(&sender); };
    parent.OnChange = [&](TProjObj& sender) { parentSenders.push_back(&sender); };

    // The rename marks the item, its list and the list's owner. The item's handler gets the item
    // as sender, and the parent's handler gets the parent, not the item.
    item->SetName("renamed");

    EXPECT_EQ(itemSenders, std::vector<TProjObj*>{item});
    EXPECT_EQ(parentSenders, std::vector<TProjObj*>{&parent});
    EXPECT_TRUE(item->Modified);
    EXPECT_TRUE(parent.Items.Modified);
    EXPECT_TRUE(parent.Modified);
}

TEST(ProjObjTest, SetterWithTheStoredValueReportsNothing) {
    // Each case starts from TTestObj's defaults, so these pass the value already stored; a
    // relative difference of 1e-15 in a float counts as the same.
    const std::function<void(TTestObj&)> sameValue[] = {
        [](TTestObj& o) { o.SetCount(0); },
        [](TTestObj& o) { o.SetColor(TTestColor::tcGreen); },
        [](TTestObj& o) { o.SetRatio(1.5); },
        [](TTestObj& o) { o.SetRatio(1.5 * (1 + 1e-15)); }, // nearly equal
        [](TTestObj& o) { o.SetTitle(""); },
    };
    for (const auto& set : sameValue) {
        TTestObj obj;
        int calls = 0;
        obj.OnChange = [&](TProjObj&) { ++calls; };
        set(obj);
        EXPECT_FALSE(obj.Modified);
        EXPECT_EQ(calls, 0);
    }
    // 1.5001 differs from 1.5 by far more than the float tolerance, so it counts as a change.
    const std::function<void(TTestObj&)> newValue[] = {
        [](TTestObj& o) { o.SetCount(1); },
        [](TTestObj& o) { o.SetColor(TTestColor::tcRed); },
        [](TTestObj& o) { o.SetRatio(1.5001); },
        [](TTestObj& o) { o.SetTitle("a"); },
    };
    for (const auto& set : newValue) {
        TTestObj obj;
        int calls = 0;
        obj.OnChange = [&](TProjObj&) { ++calls; };
        set(obj);
        EXPECT_TRUE(obj.Modified);
        EXPECT_EQ(calls, 1);
    }
}

TEST(ProjObjTest, AssignCopiesValuesAndHandlerAndReportsOnce) {
    TTestObj source;
    FillAllKinds(source);
    std::vector<TProjObj*> senders;
    source.OnChange = [&](TProjObj& sender) { senders.push_back(&sender); };
    TTestObj owner;
    int ownerCalls = 0;
    owner.OnChange = [&](TProjObj&) { ++ownerCalls; };
    // target is owned by owner, so target's change also reaches owner's handler.
    TTestObj target(&owner);

    // Assign copies OnChange too, so target then reports through source's handler with itself as
    // sender, once for the whole copy rather than once per property.
    target.Assign(source);

    EXPECT_EQ(senders, std::vector<TProjObj*>{&target}); // source's handler, called once
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_TRUE(target.Modified);
    EXPECT_EQ(target.Small, -128);
    EXPECT_EQ(target.Word, 65535);
    EXPECT_EQ(target.Count(), source.Count());
    EXPECT_EQ(target.Color(), TTestColor::tcBlue);
    EXPECT_TRUE(target.Enabled);
    EXPECT_EQ(target.Ratio(), 0.1);
    EXPECT_EQ(target.Title(), source.Title());
    EXPECT_EQ(target.Path, source.Path);
    EXPECT_EQ(target.Flags, 0b101);
    EXPECT_EQ(target.Big, 0); // 64-bit integers are not copied
    EXPECT_EQ(target.Child.Name(), "child");
    EXPECT_EQ(target.Child.Owner(), &target);
    ASSERT_EQ(target.Items.Count(), 2);
    // Items are copied into new objects of the same class, owned by target's list, and source
    // keeps its own.
    EXPECT_NE(target.Items.Items(0), source.Items.Items(0));
    EXPECT_EQ(target.Items.Item(0)->Name(), "first");
    ASSERT_NE(dynamic_cast<TTestSubItem*>(target.Items.Items(1)), nullptr);
    EXPECT_EQ(target.Items.Items(1)->Owner(), &target.Items);
    EXPECT_EQ(source.Items.Count(), 2);
}

TEST(ProjObjTest, AssignFromAnotherClassThrows) {
    TTestObj obj;
    TTestItem item;
    TTestSubItem sub;
    // Assign needs the exact class: copying from a subclass fails, as does copying between
    // unrelated classes.
    EXPECT_THROW(obj.Assign(item), EConvertError);
    EXPECT_THROW(item.Assign(sub), EConvertError);
    EXPECT_THROW(obj.Assign(obj.Items), EConvertError);
}

TEST(ProjObjTest, DeleteRemovesTheItemFromItsListAndFreesIt) {
    TTestObj parent;
    for (const char* name : {"a", "b", "c"}) {
        auto item = std::make_unique<TTestItem>();
        item->SetName(name);
        parent.Items.Add(std::move(item));
    }
    int parentCalls = 0;
    parent.OnChange = [&](TProjObj&) { ++parentCalls; };
    // Destroyed is a static counter shared across tests, so the check compares against the value
    // read just before.
    const int destroyed = TTestItem::Destroyed;

    // Delete removes a listed item from its list and destroys it, which the parent reports as one
    // change.
    parent.Items.Items(1)->Delete();

    EXPECT_EQ(TTestItem::Destroyed, destroyed + 1);
    ASSERT_EQ(parent.Items.Count(), 2);
    EXPECT_EQ(parent.Items.Item(0)->Name(), "a");
    EXPECT_EQ(parent.Items.Item(1)->Name(), "c");
    EXPECT_EQ(parentCalls, 1);
}

TEST(ProjObjTest, DeleteOfAnObjectOutsideAListDoesNothing) {
    TTestObj parent;
    const int destroyed = TTestItem::Destroyed;
    // Child is owned by an object, not a list, and alone has no owner, so Delete leaves both
    // alive.
    parent.Child.Delete();
    TTestItem alone;
    alone.Delete();
    EXPECT_EQ(TTestItem::Destroyed, destroyed);
    EXPECT_EQ(parent.Child.Owner(), &parent);
}

} // namespace
