/*
 * Tests the owning object list: adding, inserting, deleting, moving and exchanging items, XML load
 * and save by registered class name, and Assign. The list is a member of a TTestObj whose OnChange
 * counts reports, so each test can check that an operation notifies the owner exactly once and
 * sets Modified; TTestItem::Destroyed counts freed items to show which operations free them. Fill
 * populates the list and then zeroes the report counter and Modified, so only the operation under
 * test is measured.
 */
#include "TestProjClasses.h"

#include "loopconv/EngineError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::unique_ptr<TTestItem> NamedItem(const std::string& name) {
    auto item = std::make_unique<TTestItem>();
    item->SetName(name);
    return item;
}

std::vector<std::string> Names(const TTestList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Item(i)->Name());
    return names;
}

// A list held by an object, so that reports to the owner can be counted.
struct TBaseObjListTest : testing::Test {
    TBaseObjListTest() {
        Holder.OnChange = [this](TProjObj&) { ++HolderCalls; };
    }
    void Fill(std::initializer_list<const char*> names) {
        for (const char* name : names)
            List.Add(NamedItem(name));
        HolderCalls = 0;
        List.Modified = false;
    }
    TTestObj Holder;
    // A reference to the holder's own list, so that changes to it reach the holder's OnChange.
    TTestList& List = Holder.Items;
    int HolderCalls = 0;
};

TEST_F(TBaseObjListTest, AddAndInsertAdoptTheItemAndReport) {
    auto item = NamedItem("b");
    int itemCalls = 0;
    item->OnChange = [&](TProjObj&) { ++itemCalls; };
    TTestItem* added = item.get();
    // Add returns the new item's index.
    EXPECT_EQ(List.Add(std::move(item)), 0);
    List.Insert(0, NamedItem("a"));
    EXPECT_EQ(List.Add(NamedItem("c")), 2);

    EXPECT_EQ(Names(List), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(added->Owner(), &List);
    // The added item's own handler runs once over the three additions, while the holder gets one
    // report for each Add or Insert.
    EXPECT_EQ(itemCalls, 1);
    EXPECT_EQ(HolderCalls, 3);
    EXPECT_TRUE(List.Modified);
    EXPECT_EQ(List.IndexOf(added), 1);
}

TEST_F(TBaseObjListTest, ListOperationsReorderOrFreeAndReportOnce) {
    struct TCase {
        const char* Name;
        std::function<void(TTestList&)> Run;
        std::vector<std::string> Expected;
        int Freed;
    };
    // Delete and Clear free the items they remove; Move and Exchange only reorder, and Move(0, 2)
    // takes "a" to the last place.
    const TCase cases[] = {
        {"Delete", [](TTestList& l) { l.Delete(1); }, {"a", "c"}, 1},
        {"Clear", [](TTestList& l) { l.Clear(); }, {}, 3},
        {"Move", [](TTestList& l) { l.Move(0, 2); }, {"b", "c", "a"}, 0},
        {"Exchange", [](TTestList& l) { l.Exchange(0, 2); }, {"c", "b", "a"}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list is cleared and refilled for each case; Fill zeroes the counter, so the one
        // expected report belongs to the operation.
        List.Clear();
        Fill({"a", "b", "c"});
        const int destroyed = TTestItem::Destroyed;
        c.Run(List);
        EXPECT_EQ(Names(List), c.Expected);
        EXPECT_EQ(TTestItem::Destroyed - destroyed, c.Freed);
        EXPECT_EQ(HolderCalls, 1);
        EXPECT_TRUE(List.Modified);
    }
}

TEST_F(TBaseObjListTest, BadIndexThrowsAndTheRejectedItemIsFreed) {
    Fill({"a"});
    const int destroyed = TTestItem::Destroyed;
    EXPECT_THROW(List.Insert(2, NamedItem("x")), std::out_of_range);
    // The rejected item was handed over by unique_ptr and is freed when the insert throws.
    EXPECT_EQ(TTestItem::Destroyed, destroyed + 1);
    EXPECT_THROW(List.Insert(0, nullptr), std::invalid_argument);
    EXPECT_THROW(List.Delete(1), std::out_of_range);
    EXPECT_EQ(Names(List), std::vector<std::string>{"a"});
    // Failed operations change nothing and report nothing to the holder.
    EXPECT_EQ(HolderCalls, 0);
}

TEST_F(TBaseObjListTest, DestructionFreesTheItems) {
    const int destroyed = TTestItem::Destroyed;
    {
        TTestList list;
        list.Add(NamedItem("a"));
        list.Add(std::make_unique<TTestSubItem>());
    }
    EXPECT_EQ(TTestItem::Destroyed, destroyed + 2);
}

TEST_F(TBaseObjListTest, LoadReplacesTheItemsByRegisteredClass) {
    Fill({"old"});
    const int destroyed = TTestItem::Destroyed;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Items><TTestSubItem><Name>s</Name><Extra>e</Extra>"
                                "</TTestSubItem><TTestItem><Name>i</Name></TTestItem></Items>"));

    List.LoadFromXML(doc.document_element());

    // Loading frees the one old item and builds new ones from the element names, in document
    // order.
    EXPECT_EQ(TTestItem::Destroyed, destroyed + 1);
    EXPECT_EQ(Names(List), (std::vector<std::string>{"s", "i"}));
    auto* sub = dynamic_cast<TTestSubItem*>(List.Items(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Extra, "e");
    EXPECT_EQ(typeid(*List.Items(1)), typeid(TTestItem));
    EXPECT_EQ(List.Items(1)->Owner(), &List);
    EXPECT_TRUE(List.Modified);
    EXPECT_FALSE(List.Loading());
    // Loading sets Modified but sends no report to the holder.
    EXPECT_EQ(HolderCalls, 0);
}

TEST_F(TBaseObjListTest, LoadOfAnUnregisteredClassNameThrows) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Items><TTestItem/><TNoSuchClass/></Items>"));
    EXPECT_THROW(List.LoadFromXML(doc.document_element()), EConvertError);
    EXPECT_FALSE(List.Loading()); // later changes are reported again
    List.Add(NamedItem("after"));
    EXPECT_EQ(HolderCalls, 1);
}

class TUnregisteredItem : public TTestItem {
public:
    using TTestItem::TTestItem;
};

TEST_F(TBaseObjListTest, SaveOrCopyOfAnUnregisteredClassThrows) {
    List.Add(std::make_unique<TUnregisteredItem>());
    pugi::xml_document doc;
    EXPECT_THROW(List.SaveToXML(doc.append_child("Items")), EConvertError);
    TTestList copy;
    // Assign creates copies through the registered classes as well, so it throws for the same
    // item.
    EXPECT_THROW(copy.Assign(List), EConvertError);
}

TEST_F(TBaseObjListTest, AssignReplacesTheItemsByCopiesAndReportsOnce) {
    Fill({"old1", "old2"});
    TTestList source;
    source.Add(NamedItem("x"));
    source.Add(std::make_unique<TTestSubItem>());
    static_cast<TTestSubItem*>(source.Items(1))->Extra = "extra";

    List.Assign(source);

    EXPECT_EQ(Names(List), (std::vector<std::string>{"x", ""}));
    auto* sub = dynamic_cast<TTestSubItem*>(List.Items(1));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Extra, "extra");
    // The items are new copies, not the source's pointers, and belong to the destination list.
    EXPECT_NE(List.Items(0), source.Items(0));
    EXPECT_EQ(List.Items(0)->Owner(), &List);
    EXPECT_EQ(HolderCalls, 1);

    List.Assign(List); // onto itself: nothing to do
    EXPECT_EQ(List.Count(), 2);
}

} // namespace
