/*
 * Checks how references written as paths in template files become links between live objects. Each
 * test instantiates a template by name, picks objects out of the built tree by position or path,
 * and compares them with what the Linker components hold. It covers paths within one tree, links
 * across a nested template, subclasses, and references to templates. Positions and names here
 * mirror the fixture files, so reordering children there breaks these tests.
 */
#include "ContentTestSupport.h"

using namespace qv;
using namespace qv::testing;

namespace {

using ReferenceTest = ContentTest;

std::string Label(const Ref<Gadget>& gadget) { return gadget ? gadget->label : "none"; }

TEST_F(ReferenceTest, ChildPathsLeadDownUpAndFromTheRoot) {
    GameObject* board = library.Instantiate("links");
    ASSERT_NE(board, nullptr) << ::testing::PrintToString(Errors());
    // The tree: board holds row and tray, row has firstCell at 0 and other at 2, pip hangs below
    // firstCell and slot below tray.
    GameObject* row = board->children()[0];
    GameObject* firstCell = row->children()[0];
    GameObject* pip = firstCell->children()[0];
    GameObject* other = row->children()[2];
    GameObject* tray = board->children()[1];
    GameObject* slot = tray->children()[0];

    Linker* top = board->GetComponent<Linker>();
    EXPECT_EQ(top->target, firstCell) << "the first child of a name wins";
    EXPECT_EQ(Label(top->gadget), "first cell");
    // The first entry is board itself, so a path may lead to the very object that holds the
    // Linker.
    EXPECT_EQ(top->targets, (std::vector<Ref<GameObject>>{board, row, pip, tray}));
    ASSERT_EQ(top->gadgets.size(), 2u);
    EXPECT_EQ(Label(top->gadgets[0]), "tray");
    EXPECT_EQ(Label(top->gadgets[1]), "first cell");

    Linker* sibling = other->GetComponent<Linker>();
    EXPECT_EQ(sibling->target, firstCell);
    EXPECT_EQ(Label(sibling->gadget), "tray");

    Linker* deep = slot->GetComponent<Linker>();
    // From slot to pip crosses branches: the common ancestor is board, two levels up, and pip lies
    // three levels below it.
    EXPECT_EQ(deep->target, pip);
    EXPECT_EQ(deep->targets, (std::vector<Ref<GameObject>>{tray, other}));
    EXPECT_FALSE(deep->gadget) << "a reference the file leaves out stays none";
}

TEST_F(ReferenceTest, EachInstanceLinksIntoItsOwnTreeBeforeItWakes) {
    GameObject* first = library.Instantiate("links");
    // Two instances are alive at once, so a link that wrongly led into the first tree would differ
    // from the second tree's own objects.
    GameObject* second = library.Instantiate("links");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Linker* linker = second->GetComponent<Linker>();
    EXPECT_EQ(linker->target, second->FindChild("Row/Cell"));
    EXPECT_EQ(linker->gadget.get(), second->FindChild("Row/Cell")->GetComponent<Gadget>());
    // Links have to be in place before Awake, so that a component can use its references there.
    EXPECT_TRUE(linker->targetSetInAwake);
}

TEST_F(ReferenceTest, AChildStartedFromAnotherTemplateTakesItsTreeAndOverrides) {
    GameObject* tower = library.Instantiate("tower");
    ASSERT_NE(tower, nullptr) << ::testing::PrintToString(Errors());
    ASSERT_EQ(tower->children().size(), 1u);
    GameObject* effect = tower->children()[0];
    EXPECT_EQ(effect->name, "Effect");
    EXPECT_EQ(effect->tag, "Effect") << "kept from the template";
    EXPECT_EQ(effect->transform().localPosition(), Vec3(0, 1, -1));
    ASSERT_EQ(effect->children().size(), 2u);
    // Spark on its own gives a Glow child and a gadget labelled "spark". Both appear here under
    // the name Effect, with Halo after Glow.
    EXPECT_EQ(effect->children()[0]->name, "Glow");
    EXPECT_EQ(effect->children()[1]->name, "Halo");
    EXPECT_EQ(Label(effect->GetComponent<Gadget>()), "spark");

    Linker* linker = tower->GetComponent<Linker>();
    // Tower's paths reach into the nested tree, so linking has to wait until that tree is built.
    EXPECT_EQ(linker->target, effect->children()[0]);
    EXPECT_EQ(linker->gadget.get(), effect->GetComponent<Gadget>());
    EXPECT_EQ(linker->targets, (std::vector<Ref<GameObject>>{effect->children()[1]}));
}

TEST_F(ReferenceTest, AComponentReferenceAcceptsASubclass) {
    GameObject* root = library.Instantiate("subclass-link");
    ASSERT_NE(root, nullptr) << ::testing::PrintToString(Errors());
    auto* fancy = root->FindChild("Fancy")->GetComponent<FancyGadget>();
    EXPECT_EQ(root->GetComponent<Linker>()->gadget.get(), fancy);
    EXPECT_EQ(fancy->shine, 2);
}

TEST_F(ReferenceTest, AReferencedTemplateIsLoadedOnceAndInstantiates) {
    GameObject* owner = library.Instantiate("gadget-all");
    ASSERT_NE(owner, nullptr);
    auto spawn = owner->GetComponent<Gadget>()->spawn;
    // Comparing pointers shows that the reference and the lookup by name share one loaded
    // template.
    EXPECT_EQ(library.FindTemplate("spark"), spawn);

    // Goes past the library: a template that has been resolved can be instantiated on its own,
    // here below a parent.
    GameObject* spark = Object::Instantiate(*spawn, owner);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->parent(), owner);
    EXPECT_EQ(spark->name, "Spark");
    EXPECT_EQ(Label(spark->GetComponent<Gadget>()), "spark");
    EXPECT_TRUE(spark->GetComponent<Gadget>()->awoke);
    EXPECT_NE(spark->FindChild("Glow"), nullptr);
}

} // namespace
