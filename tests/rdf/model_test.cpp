/*
 * Exercises the RDF graph from node creation through statements and lookups to its destruction.
 * Nodes live in a table by id, statements refer to them by id, and resources are also found by
 * URI, so much of the testing concerns what happens when a node is replaced under its id. Two long
 * pseudo-random runs compare the graph and its NodeTable with simple reference containers. The
 * remaining tests pin down single rules: duplicates, refused nodes, adopted nodes, copies that
 * share a graph, and sequences that contain each other.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/nodetable_p.h"
#include "rdf/propertytext_p.h"
#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "rdf/statement.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

const QString u = QStringLiteral("http://example.org/u");

TEST(ModelCreation, ResourcesAreUnifiedByUriLiteralsAreNot)
{
    Model model;
    const ResourcePtr first = model.createResource(u);
    // Compares pointers, so the second call must return the existing object and not just an equal
    // one.
    EXPECT_EQ(model.createResource(u), first);
    EXPECT_TRUE(first->model() == model);

    const LiteralPtr a = model.createLiteral(QStringLiteral("x"));
    const LiteralPtr b = model.createLiteral(QStringLiteral("x"));
    EXPECT_NE(a, b);
    EXPECT_NE(a->id(), b->id());
    // Two literals of the same text are equal by value although they are separate nodes with
    // separate ids.
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(model.nodeByID(a->id()), NodePtr(a));
}

TEST(ModelCreation, PropertyTakesOverTheIdOfAKnownResource)
{
    Model model;
    const ResourcePtr resource = model.createResource(u);
    const PropertyPtr property = model.createProperty(u);
    // The old pointer still refers to the plain resource, but from now on the id and the URI both
    // lead to the property. Statements filed earlier under that id therefore reach the new node.
    EXPECT_NE(ResourcePtr(property), resource);
    EXPECT_EQ(property->id(), resource->id());
    EXPECT_EQ(model.resourceByID(resource->id()), ResourcePtr(property));
    EXPECT_EQ(model.propertyByID(resource->id()), property);
    EXPECT_EQ(model.createResource(u), ResourcePtr(property));
    EXPECT_EQ(model.createProperty(u), property);
}

TEST(ModelCreation, SequenceTakesOverTheIdOfAKnownResource)
{
    Model model;
    const ResourcePtr resource = model.createResource(u);
    const SequencePtr sequence = model.createSequence(u);
    EXPECT_EQ(sequence->id(), resource->id());
    // As with properties, a lookup of the plain resource now returns the richer node instead of
    // making a second one.
    EXPECT_EQ(model.createResource(u), ResourcePtr(sequence));
    EXPECT_EQ(model.createSequence(u), sequence);
}

TEST(ModelCreation, PropertyOfAnUnknownUriGetsANewId)
{
    Model model;
    const ResourcePtr other = model.createResource(QStringLiteral("http://example.org/other"));
    const PropertyPtr property = model.createProperty(u);
    // Ids grow as nodes are made, so an unknown URI must not reuse one already given out.
    EXPECT_GT(property->id(), other->id());
    EXPECT_TRUE(property->model() == model);
}

// A null URI always means a new anonymous node; it must not find a node
// stored under the empty URI (QHash treats the two keys alike).
TEST(ModelCreation, NullUriNeverMatchesTheEmptyUri)
{
    Model model;
    const ResourcePtr empty = model.createResource(QStringLiteral(""));
    // Takes over the entry of the resource with the empty URI, which is why the last check of this
    // test expects the sequence and not the first resource.
    const SequencePtr emptySequence = model.createSequence(QStringLiteral(""));
    const ResourcePtr anonymous = model.createResource(QString());
    const SequencePtr anonymousSequence = model.createSequence(QString());
    EXPECT_NE(anonymous, empty);
    EXPECT_TRUE(anonymous->isAnon());
    EXPECT_NE(anonymousSequence, emptySequence);
    EXPECT_TRUE(anonymousSequence->isAnon());
    // Each null URI makes another anonymous node, so even two such calls in a row give different
    // ones.
    EXPECT_NE(model.createResource(QString()), anonymous);
    EXPECT_EQ(model.createResource(QStringLiteral("")), ResourcePtr(emptySequence));
}

TEST(ModelStatements, SameTripleTwiceIsOneStatement)
{
    Model model;
    const ResourcePtr s = model.createResource(u);
    const PropertyPtr p = model.createProperty(QStringLiteral("http://example.org/p"));
    const LiteralPtr o = model.createLiteral(QStringLiteral("x"));
    EXPECT_TRUE(model.isEmpty());
    const StatementPtr first = model.addStatement(s, p, o);
    // Adding a known triple returns the statement already held, so callers can compare statement
    // pointers.
    EXPECT_EQ(model.addStatement(s, p, o), first);
    EXPECT_EQ(model.statements(), QList<StatementPtr>{first});
    EXPECT_FALSE(model.isEmpty());
}

TEST(ModelStatements, NullNodesAreRefused)
{
    Model model;
    // A node under the empty URI is put in place first, since a null URI could be mistaken for it
    // in a hash lookup.
    const ResourcePtr empty = model.createResource(QStringLiteral(""));
    const PropertyPtr p = model.createProperty(QStringLiteral("http://example.org/p"));
    const StatementPtr refused = model.addStatement(ResourcePtr(new Resource()), p, empty);
    // A refusal is reported through a null statement object and not through a null pointer, so the
    // result can be dereferenced.
    EXPECT_TRUE(refused->isNull());
    EXPECT_TRUE(model.addStatement(empty, p, NodePtr(new Literal()))->isNull());
    EXPECT_TRUE(model.addStatement(empty, PropertyPtr(), empty)->isNull());
    EXPECT_TRUE(model.isEmpty());
    // The refused calls must not have replaced the node stored under the empty URI either.
    EXPECT_EQ(model.createResource(QStringLiteral("")), empty);
    EXPECT_TRUE(model.nodeByID(0)->isNull());
    EXPECT_FALSE(model.resourceHasProperty(empty.data(), PropertyPtr()));
    EXPECT_TRUE(model.resourceProperty(nullptr, p)->isNull());
    EXPECT_TRUE(model.resourcesWithType(ResourcePtr()).isEmpty());
    // Has no expectation of its own: a null statement pointer simply has to be accepted.
    model.removeStatement(StatementPtr());
}

TEST(ModelStatements, NodesAloneLeaveTheModelEmpty)
{
    Model model;
    model.createResource(u);
    model.createLiteral(QStringLiteral("x"));
    // Emptiness is judged by statements, so nodes without any do not count.
    EXPECT_TRUE(model.isEmpty());
    EXPECT_TRUE(model.statements().isEmpty());
}

TEST(ModelStatements, ForeignNodesAreAdoptedAsClones)
{
    Model model;
    const ResourcePtr s = model.createResource(u);
    const PropertyPtr type = RDFVocab::self()->type();
    const ResourcePtr seq = RDFVocab::self()->seq();
    model.addStatement(s, type, seq);

    // The copy is kept under the id of the original, so the vocabulary's own id finds it in this
    // graph.
    const NodePtr adopted = model.nodeByID(type->id());
    // A different object of the same kind and value: sharing the original would tie a global term
    // to one graph.
    EXPECT_NE(adopted.data(), static_cast<Node *>(type.data()));
    EXPECT_TRUE(adopted->isProperty());
    EXPECT_TRUE(*adopted == *type);
    // Every thread reads the vocabulary's terms: the graph took a copy.
    EXPECT_FALSE(type->model() == model);
    EXPECT_TRUE(adopted->isProperty() && qSharedPointerCast<Property>(adopted)->model() == model);
    EXPECT_TRUE(model.resourceByID(seq->id())->uri() == seq->uri());
    EXPECT_EQ(model.resourcesWithType(seq), QList<ResourcePtr>{s});
}

TEST(ModelStatements, FirstAddedWinsAndAllComeInInsertionOrder)
{
    Model model;
    const ResourcePtr s = model.createResource(u);
    const PropertyPtr p = model.createProperty(QStringLiteral("http://example.org/p"));
    const PropertyPtr q = model.createProperty(QStringLiteral("http://example.org/q"));
    const StatementPtr first = model.addStatement(s, p, model.createLiteral(QStringLiteral("1")));
    // A statement with another predicate sits between the two, so the lookups for p have to skip
    // it and still keep the order.
    model.addStatement(s, q, model.createLiteral(QStringLiteral("other")));
    const StatementPtr second = model.addStatement(s, p, model.createLiteral(QStringLiteral("2")));

    EXPECT_TRUE(model.resourceHasProperty(s.data(), p));
    EXPECT_EQ(model.resourceProperty(s.data(), p), first);
    EXPECT_EQ(model.resourceProperties(s.data(), p), (QList<StatementPtr>{first, second}));
    // Predicates match by URI, so a property made elsewhere finds them too.
    const PropertyPtr foreign(new Property(QStringLiteral("http://example.org/p")));
    // This property was never given to the graph and has its own id, so a comparison of ids alone
    // would miss both statements.
    EXPECT_EQ(s->property(foreign), first);
    EXPECT_EQ(s->properties(foreign).size(), 2);
}

TEST(ModelStatements, PredicateLookupsResolveIdsAtEachCall)
{
    // The id a statement holds is looked up when it is read: a sequence
    // that takes over the predicate's id hides the predicate from then on.
    Model model;
    const ResourcePtr s = model.createResource(u);
    const PropertyPtr p = model.createProperty(QStringLiteral("http://example.org/p"));
    model.addStatement(s, p, model.createLiteral(QStringLiteral("x")));
    ASSERT_EQ(s->property(p)->asString(), QStringLiteral("x"));
    // The sequence has the predicate's URI and so receives its id. The id then no longer leads to
    // a property, and the statement's predicate reads as null although the statement itself
    // remains.
    model.createSequence(p->uri());
    EXPECT_FALSE(s->hasProperty(p));
    EXPECT_TRUE(s->property(p)->isNull());
    EXPECT_TRUE(s->properties(p).isEmpty());
    EXPECT_TRUE(model.statements().at(0)->predicate()->isNull());
}

TEST(ModelStatements, StatementOfAnotherGraphResolvesThere)
{
    // A subject of one graph that was given the id of a node of another
    // keeps its own graph in the statements the other one files.
    Model one;
    Model two;
    const ResourcePtr s = one.createResource(u);
    const ResourcePtr known = two.createResource(QStringLiteral("http://example.org/known"));
    // Gives the subject an id that the second graph already uses for a node of its own, while the
    // subject still reports to the first graph.
    s->setId(known->id());
    const PropertyPtr p(new Property(QStringLiteral("http://example.org/p")));
    const PropertyPtr type = RDFVocab::self()->type();
    two.addStatement(s, p, two.createLiteral(QStringLiteral("x")));
    two.addStatement(s, type, known);
    // Checked first, so that the empty results below cannot come from statements that were
    // refused.
    ASSERT_EQ(two.statements().size(), 2);
    EXPECT_FALSE(two.resourceHasProperty(s.data(), p));
    EXPECT_TRUE(two.resourceProperty(s.data(), p)->isNull());
    EXPECT_TRUE(two.resourceProperties(s.data(), p).isEmpty());
    EXPECT_TRUE(two.resourcesWithType(known).isEmpty());
}

TEST(ModelStatements, UnknownResourceHasNoProperty)
{
    Model one;
    Model two;
    const ResourcePtr s = one.createResource(u);
    const PropertyPtr p = one.createProperty(QStringLiteral("http://example.org/p"));
    one.addStatement(s, p, one.createLiteral(QStringLiteral("x")));
    const Resource stranger(QStringLiteral("http://example.org/stranger"));
    EXPECT_FALSE(one.resourceHasProperty(&stranger, p));
    // The same resource with the same property finds nothing in a graph that never saw it; lookups
    // do not fall back on the resource's own graph.
    EXPECT_FALSE(two.resourceHasProperty(s.data(), p));
    EXPECT_TRUE(two.resourceProperty(s.data(), p)->isNull());
}

TEST(ModelStatements, RemoveKeepsNodes)
{
    Model model;
    const ResourcePtr s = model.createResource(u);
    const PropertyPtr p = model.createProperty(QStringLiteral("http://example.org/p"));
    const LiteralPtr o = model.createLiteral(QStringLiteral("x"));
    const StatementPtr statement = model.addStatement(s, p, o);
    model.removeStatement(statement);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_FALSE(model.resourceHasProperty(s.data(), p));
    // Only the statement goes; the node stays reachable by id, so the triple can be added again
    // from the same nodes.
    EXPECT_EQ(model.nodeByID(o->id()), NodePtr(o));
    // Removing what is not there changes nothing.
    model.removeStatement(s, p, o);
    // The local pointer keeps the removed statement alive, so its address cannot be reused and the
    // inequality really means a new object.
    EXPECT_NE(model.addStatement(s, p, o), statement);
}

TEST(ModelLookups, MissesGiveTheEmptyObjects)
{
    Model model;
    const LiteralPtr literal = model.createLiteral(QStringLiteral("x"));
    const ResourcePtr resource = model.createResource(u);
    for (unsigned int id : {0u, 999999u}) {
        SCOPED_TRACE(id);
        // Misses give a pointer to a null node, never a null pointer. Fatal, since the next lines
        // dereference it.
        ASSERT_TRUE(model.nodeByID(id));
        EXPECT_TRUE(model.nodeByID(id)->isNull());
        EXPECT_TRUE(model.nodeByID(id)->isLiteral());
        EXPECT_TRUE(model.resourceByID(id)->isNull());
        EXPECT_TRUE(model.propertyByID(id)->isNull());
        EXPECT_TRUE(model.literalByID(id)->isNull());
    }
    // An id that exists but belongs to a node of another kind counts as a miss too.
    EXPECT_TRUE(model.resourceByID(literal->id())->isNull());
    EXPECT_TRUE(model.propertyByID(resource->id())->isNull());
    EXPECT_TRUE(model.literalByID(resource->id())->isNull());
    EXPECT_EQ(model.literalByID(literal->id()), literal);
    EXPECT_EQ(model.resourceByID(resource->id()), resource);
}

// The graph answers lookups from per-subject lists with noted resolutions
// and resourcesWithType() from the statement keys. Against a plain scan of
// the statements, through a long run of changes: nodes re-entered under a
// known id, duplicates, removals, statements assigned over in place, and a
// statement that resolves in another graph.
TEST(ModelLookups, AgreeWithAPlainScanWhileTheGraphChanges)
{
    Model model;
    Model other;
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed, so a failing step can be repeated.
    // Unsigned overflow wraps, and the upper half is used because the low bits repeat quickly. The
    // first call yields seed 3554416254, whose upper half is 54236; modulo 18 that gives 2, so
    // step 0 adds a statement. The bound must be above zero.
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    const QString base = QStringLiteral("http://example.org/n");
    QList<ResourcePtr> resources;
    for (int i = 0; i < 5; ++i)
        resources.append(model.createResource(base + QString::number(i)));
    // The anonymous resource goes in at index 5, so picks with next(5) below select just the five
    // named ones.
    resources.append(model.createResource());
    // The last two belong to no graph: one repeats the URI of p, so it must find the same
    // statements, and the other has the URI of a resource and starts to matter when that resource
    // is re-entered as a property.
    QList<PropertyPtr> properties{model.createProperty(base + QStringLiteral("p")),
        model.createProperty(base + QStringLiteral("q")), RDFVocab::self()->type(),
        PropertyPtr(new Property(base + QStringLiteral("p"))), PropertyPtr(new Property(base + QString::number(1)))};
    // Where each statement was filed: under its subject's URI when added.
    QHash<const Statement *, QString> filedUnder;

    // Every statement in the order it was added, while the graph holds it.
    QList<StatementPtr> added;

    // Computes each answer by scanning the statements and compares it with what the graph says,
    // for every resource with every property.
    const auto check = [&]() {
        const QList<StatementPtr> live = model.statements();
        QList<StatementPtr> inOrder;
        for (const StatementPtr &statement : qAsConst(added)) {
            if (live.contains(statement))
                inOrder.append(statement);
        }
        for (const ResourcePtr &resource : qAsConst(resources)) {
            for (const PropertyPtr &property : qAsConst(properties)) {
                SCOPED_TRACE((resource->uri() + QLatin1Char(' ') + property->uri()).toStdString());
                QList<StatementPtr> expected;
                for (const StatementPtr &statement : qAsConst(inOrder)) {
                    // The subject is judged by the URI noted at filing time, but the predicate is
                    // resolved now, since it may have been replaced under its id in the meantime.
                    if (filedUnder.value(statement.data()) == resource->uri() && *statement->predicate() == *property)
                        expected.append(statement);
                }
                EXPECT_EQ(resource->properties(property), expected);
                EXPECT_EQ(resource->hasProperty(property), !expected.isEmpty());
                const StatementPtr first = expected.isEmpty() ? StatementPtr() : expected.first();
                // With no match the text must be null, not empty, which EXPECT_STR tells apart.
                EXPECT_STR(propertyText(resource, property), first ? first->asString() : QString());
                if (first)
                    EXPECT_EQ(resource->property(property), first);
                else
                    EXPECT_TRUE(resource->property(property)->isNull());
                QList<QString> texts;
                for (const StatementPtr &statement : qAsConst(expected))
                    texts.append(statement->asString());
                EXPECT_EQ(propertyTexts(resource, property), texts);
            }
            QList<ResourcePtr> typed;
            for (const StatementPtr &statement : live) {
                if (*statement->predicate() == *RDFVocab::self()->type() && *statement->object() == *resource)
                    typed.append(statement->subject());
            }
            EXPECT_EQ(model.resourcesWithType(resource), typed);
            // Asked twice on purpose: the second call can be answered from what the first one
            // noted, and must agree with it.
            EXPECT_EQ(model.resourcesWithType(resource), typed);
        }
    };

    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // Of 18 values, 0 to 10 add a statement and 11 to 13 remove one, so the graph tends to
        // grow; the four rarer changes get one value each.
        const int operation = next(18);
        if (operation < 11) {
            const ResourcePtr subject = resources.at(next(resources.size()));
            const PropertyPtr predicate = properties.at(next(properties.size()));
            // Half of the objects are known resources, which makes repeated triples likely. Each
            // literal is a new node, so equal texts still make separate statements.
            const NodePtr object = next(2) ? NodePtr(resources.at(next(resources.size())))
                                           : NodePtr(model.createLiteral(QString::number(next(4))));
            const StatementPtr statement = model.addStatement(subject, predicate, object);
            // A repeated triple returns a statement already recorded, whose first entry must
            // stand. The list holds shared pointers, so removed statements stay alive and the
            // addresses used as keys remain unique.
            if (!statement->isNull() && !filedUnder.contains(statement.data())) {
                filedUnder.insert(statement.data(), statement->subject()->uri());
                added.append(statement);
            }
        } else if (operation < 14) {
            const QList<StatementPtr> live = model.statements();
            if (!live.isEmpty())
                model.removeStatement(live.at(next(live.size())));
        } else if (operation == 14) {
            // Re-enters a known URI as a property, replacing the node under its id while
            // statements still refer to it.
            properties.append(model.createProperty(resources.at(next(resources.size()))->uri()));
        } else if (operation == 15) {
            // Does the same with a sequence; if the URI was a predicate's, its statements lose
            // that predicate from here on.
            resources.append(model.createSequence(resources.at(next(5))->uri()));
        } else if (operation == 16) {
            // Assigned over by a statement filed under the same URI, so
            // removing either still finds its list.
            const QList<StatementPtr> live = model.statements();
            if (live.size() > 1) {
                const StatementPtr target = live.at(next(live.size()));
                for (const StatementPtr &source : live) {
                    // The copy changes the statement in place, without going through the graph, so
                    // anything the graph noted about it has to be found out of date later.
                    if (source != target && filedUnder.value(source.data()) == filedUnder.value(target.data())) {
                        *target = *source;
                        break;
                    }
                }
            }
        } else if (operation == 17 && step > 300) {
            // The other graph returns the same resource each time, and its id is then set to that
            // of a node in the tested graph. Held back until after step 300 so that the earlier
            // steps run without such statements.
            const ResourcePtr stranger = other.createResource(base + QStringLiteral("stranger"));
            stranger->setId(resources.at(next(5))->id());
            const StatementPtr statement = model.addStatement(stranger, RDFVocab::self()->type(), resources.at(0));
            if (!statement->isNull() && !filedUnder.contains(statement.data())) {
                filedUnder.insert(statement.data(), statement->subject()->uri());
                added.append(statement);
            }
        }
        // Right after the rarer changes, before a new node resets what the
        // graph noted.
        if (operation >= 14 || next(4) == 0)
            check();
    }
    // The last step may have gone unchecked.
    check();
}

// Removed statements leave gaps the graph closes once they are the most;
// what stays keeps its order, and lookups and duplicates still find it.
TEST(ModelLookups, StatementsSurviveRemovingMostOthers)
{
    Model model;
    QList<ResourcePtr> subjects;
    for (int i = 0; i < 5; ++i)
        subjects.append(model.createResource(u + QString::number(i)));
    const QList<PropertyPtr> predicates{model.createProperty(QStringLiteral("http://example.org/p")),
        model.createProperty(QStringLiteral("http://example.org/q"))};
    QList<StatementPtr> added;
    for (int i = 0; i < 300; ++i) {
        // Subject and predicate repeat with periods 5 and 2, so each of the ten pairs gets 30 of
        // the 300 statements.
        added.append(
            model.addStatement(subjects.at(i % 5), predicates.at(i % 2), model.createLiteral(QString::number(i))));
    }
    QList<StatementPtr> kept;
    for (int i = 0; i < added.size(); ++i) {
        // Keeps 3, 10, 17 and so on up to 297, which is 43 statements, and removes the other 257.
        // As 7 and 10 share no factor, each pair keeps four or five.
        if (i % 7 == 3)
            kept.append(added.at(i));
        else
            model.removeStatement(added.at(i));
    }
    // Compares pointers in order, so closing the gaps may neither reorder nor recreate the
    // survivors.
    ASSERT_EQ(model.statements(), kept);
    EXPECT_FALSE(model.isEmpty());
    for (const ResourcePtr &subject : qAsConst(subjects)) {
        for (const PropertyPtr &predicate : predicates) {
            QList<StatementPtr> expected;
            for (const StatementPtr &statement : qAsConst(kept)) {
                if (statement->subject() == subject && *statement->predicate() == *predicate)
                    expected.append(statement);
            }
            EXPECT_EQ(subject->properties(predicate), expected);
            EXPECT_EQ(subject->property(predicate),
                expected.isEmpty() ? model.resourceProperty(nullptr, predicate) : expected.first());
        }
    }
    // A kept triple added again is the same statement; a removed one comes
    // back as a new one, last.
    EXPECT_EQ(
        model.addStatement(kept.first()->subject(), kept.first()->predicate(), kept.first()->object()), kept.first());
    const StatementPtr again =
        model.addStatement(added.at(0)->subject(), added.at(0)->predicate(), added.at(0)->object());
    // The removed statement is still held in the list, so a new object cannot have its address by
    // chance.
    EXPECT_NE(again, added.at(0));
    EXPECT_EQ(model.statements().last(), again);
    EXPECT_EQ(model.statements().size(), kept.size() + 1);
}

// resourcesWithType() keeps its last answers while the graph is unchanged;
// a type or a graph node that takes other data or another id must be
// compared afresh, also when the node now reports to another graph.
TEST(ModelLookups, TypeAnswersFollowChangesToTheirNodes)
{
    Model model;
    const PropertyPtr type = RDFVocab::self()->type();
    const ResourcePtr item = model.createResource(QStringLiteral("http://example.org/item"));
    const ResourcePtr other = model.createResource(QStringLiteral("http://example.org/other"));
    const ResourcePtr named = model.createResource(QStringLiteral("http://example.org/Class"));
    const ResourcePtr anonymous = model.createResource();
    model.addStatement(item, type, named);
    model.addStatement(other, type, anonymous);

    // Types of no graph: nothing tells the graph when they change.
    const ResourcePtr probe(new Resource(QStringLiteral("http://example.org/Class")));
    // The probe is in no graph but has the URI of the class, so it matches by URI. This call also
    // lets the graph note an answer for it.
    EXPECT_EQ(model.resourcesWithType(probe), QList<ResourcePtr>{item});
    const unsigned int probeId = probe->id();
    *probe = Resource(QStringLiteral("http://example.org/Else"));
    // The assignment brought a new id along with the new URI. Restoring the old id leaves the URI
    // as the only difference, so an answer remembered by id alone would wrongly still be given.
    probe->setId(probeId);
    EXPECT_TRUE(model.resourcesWithType(probe).isEmpty());

    const ResourcePtr anonymousProbe(new Resource(QString()));
    // Anonymous nodes have no URI to match by, so nothing is found until the probe is given the id
    // of the graph's own anonymous node.
    EXPECT_TRUE(model.resourcesWithType(anonymousProbe).isEmpty());
    anonymousProbe->setId(anonymous->id());
    EXPECT_EQ(model.resourcesWithType(anonymousProbe), QList<ResourcePtr>{other});

    // A graph node whose data another graph took over tells that graph.
    const ResourcePtr classProbe(new Resource(QStringLiteral("http://example.org/Class")));
    EXPECT_EQ(model.resourcesWithType(classProbe), QList<ResourcePtr>{item});
    Model second;
    // Using the node as a subject in a second graph makes it report there, so the first graph is
    // no longer told about the change that follows.
    second.addStatement(named, type, second.createLiteral(QStringLiteral("x")));
    EXPECT_EQ(model.resourcesWithType(classProbe), QList<ResourcePtr>{item});
    *named = Resource(QStringLiteral("http://example.org/Renamed"));
    // The probe itself did not change here; the class node in the graph did, and the answer noted
    // for the probe has to be dropped all the same.
    EXPECT_TRUE(model.resourcesWithType(classProbe).isEmpty());
}

// Nodes by id, wherever their ids lie: runs from the node counter, gaps,
// ids below the first one, far beyond it, replaced entries, literals held
// as text; and which ids statement keys held.
TEST(ModelNodeTable, AgreesWithAHash)
{
    // Starts at the bottom, in the middle and close to the top of the 32-bit range, so that both
    // ends of the id space are reached.
    for (const unsigned int first : {1u, 5000u, 4294967000u}) {
        SCOPED_TRACE(first);
        NodeTable table;
        QHash<unsigned int, NodePtr> expected;
        QHash<unsigned int, QString> texts;
        QSet<unsigned int> inKey;
        quint32 seed = first;
        // Like the generator above but with a shift of 8; the start id doubles as the seed, so
        // each round takes a different path.
        const auto next = [&seed](quint32 bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % bound;
        };
        unsigned int id = first;
        for (int step = 0; step < 3000; ++step) {
            // Five of eight picks go to the next id and build runs; the others jump ahead by up to
            // 3000, back below 100, or into the last ten ids. Incrementing past 4294967295 wraps
            // to 0, which the reference containers handle like any other id.
            switch (next(8)) {
            case 0:
                id += 1 + next(3000);
                break;
            case 1:
                id = next(100);
                break;
            case 2:
                id = 4294967295u - next(10);
                break;
            default:
                ++id;
            }
            // Some literals go in as their text (refused where the id is
            // taken or out of reach); some of their nodes are made at once.
            if (next(3) == 0) {
                const QString text = QStringLiteral("t") + QString::number(step);
                const bool taken = expected.contains(id) || texts.contains(id);
                if (!table.insertText(id, text))
                    continue;
                // The check goes one way: accepting a text for a taken id is an error, while
                // refusing a free one is allowed.
                EXPECT_FALSE(taken) << id;
                // findNode() reports just the nodes that exist, whereas find() below makes the
                // node out of the stored text.
                EXPECT_FALSE(table.findNode(id));
                if (next(2)) {
                    texts.insert(id, text);
                    continue;
                }
                const NodePtr *made = table.find(id);
                ASSERT_TRUE(made);
                EXPECT_TRUE((*made)->isLiteral());
                EXPECT_EQ((*made)->id(), id);
                EXPECT_STR((*made)->text(), text);
                // Once made, the node must be the one both lookups give, not a fresh one for each
                // call.
                EXPECT_EQ(table.findNode(id), made);
                expected.insert(id, *made);
                continue;
            }
            const NodePtr node(new Literal(QString::number(step)));
            table.insert(id, node);
            expected.insert(id, node);
            // Inserting a node replaces a text stored under that id, so the reference has to
            // forget the text as well.
            texts.remove(id);
            // The graph skips its duplicate check for a key with an id the
            // table says no key held (keys hold only ids in the table): it
            // must never say so twice.
            for (const unsigned int held : {id, id - 1, unsigned(next(100))}) {
                if (!expected.contains(held) && !texts.contains(held))
                    continue;
                // The answer may err on the side of true, which merely costs the graph a check. A
                // false for an id noted before would let a duplicate statement through, so that is
                // what fails here.
                if (!table.noteInKey(held)) {
                    EXPECT_FALSE(inKey.contains(held)) << held;
                }
                inKey.insert(held);
            }
            // Walking everything at each step would be slow, so it is done every 50 steps and
            // throughout the end of the run. Steps that ended early after inserting a text do not
            // get here.
            if (step % 50 == 0 || step > 2950) {
                // A text stays one until its node is asked for, or until the
                // vector starts afresh elsewhere and hands it to the hash.
                QSet<const Node *> held;
                for (const NodePtr &node : qAsConst(expected))
                    held.insert(node.data());
                int madeFromText = 0;
                for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
                    EXPECT_STR(table.textAt(it.key()), it.value());
                    // Still text, so no node may exist yet. Asking with find() here would create
                    // it and spoil the case for later steps.
                    if (table.holdsText(it.key())) {
                        EXPECT_FALSE(table.findNode(it.key()));
                        continue;
                    }
                    // The table made this node on its own, without a request, so it must be
                    // counted and must carry the right id and text.
                    ++madeFromText;
                    const NodePtr *made = table.findNode(it.key());
                    ASSERT_TRUE(made) << it.key();
                    EXPECT_EQ((*made)->id(), it.key());
                    EXPECT_STR((*made)->text(), it.value());
                    held.insert(made->data());
                }
                for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
                    const NodePtr *found = table.find(it.key());
                    ASSERT_TRUE(found) << it.key();
                    ASSERT_EQ(*found, it.value()) << it.key();
                }
                // Neighbours of the current id and of the start, where an index that is off by one
                // would show. Some may wrap or be in use, hence the check against the references
                // first.
                for (unsigned int missing : {0u, id + 1, id - 1, id + 5000, first - 1}) {
                    if (!expected.contains(missing) && !texts.contains(missing)) {
                        EXPECT_FALSE(table.find(missing)) << missing;
                    }
                }
                int count = 0;
                table.forEach([&](const NodePtr &node) {
                    ++count;
                    EXPECT_TRUE(held.contains(node.data()));
                });
                // Together with the membership test this shows that each node is visited once and
                // that plain texts are not visited at all.
                EXPECT_EQ(count, expected.size() + madeFromText);
            }
        }
    }
}

TEST(ModelIdentity, CopiesShareOneGraph)
{
    Model a;
    Model b;
    EXPECT_FALSE(a == b);
    // Copying and assigning a model both join the same graph; two models made separately differ
    // even while both are empty.
    Model copy(a);
    EXPECT_TRUE(copy == a);
    b = a;
    EXPECT_TRUE(b == a);
    const ResourcePtr r = copy.createResource(u);
    // A node made through the copy is found through the original, so they share nodes and not just
    // an identity.
    EXPECT_EQ(a.createResource(u), r);
}

TEST(ModelDump, OneLinePerStatement)
{
    Model model;
    const ResourcePtr s = model.createResource(QStringLiteral("http://example.org/s"));
    // The text contains a placeholder as QString::arg() uses it. If the dump filled in its parts
    // with chained calls, later ones could replace it, so it has to come out unchanged.
    model.addStatement(s, model.createProperty(QStringLiteral("http://example.org/p")),
        model.createLiteral(QStringLiteral("text %1")));
    EXPECT_STR(model.debugInfo(), QStringLiteral("<http://example.org/s> <http://example.org/p> \"text %1\"\n"));

    Model links;
    const ResourcePtr t = links.createResource(QStringLiteral("http://example.org/t"));
    links.addStatement(t, links.createProperty(QStringLiteral("http://example.org/q")),
        links.createResource(QStringLiteral("http://example.org/o")));
    EXPECT_STR(
        links.debugInfo(), QStringLiteral("<http://example.org/t> <http://example.org/q> <http://example.org/o>\n"));

    // Without statements the dump is a null string.
    EXPECT_STR(Model().debugInfo(), QString());
}

// A sequence listing itself would keep its members alive forever; the leak
// checker of the sanitizer build reports it if the graph does not break the
// ring when it goes. Sequences outside a ring keep their members.
TEST(ModelLifetime, SequenceRingsAreBrokenWithTheGraph)
{
    // Declared outside the block so that they outlive the model and can be inspected after it is
    // gone.
    SequencePtr plain;
    NodePtr member;
    {
        Model model;
        const SequencePtr self = model.createSequence(QStringLiteral("http://example.org/self"));
        // The shortest ring, a sequence that holds a shared pointer to itself.
        self->append(self);
        const SequencePtr a = model.createSequence(QStringLiteral("http://example.org/a"));
        const SequencePtr b = model.createSequence(QString());
        // Two sequences holding each other form a longer ring, which reference counting alone
        // would not free either.
        a->append(b);
        b->append(a);
        plain = model.createSequence(QStringLiteral("http://example.org/plain"));
        member = model.createResource(QStringLiteral("http://example.org/member"));
        plain->append(member);
        // Links into the ring without being part of it, as nothing in the ring leads back. It must
        // therefore keep both members after the graph has gone.
        plain->append(a);
    }
    // Read after the model's destruction; the size is checked first because at(0) needs an entry.
    ASSERT_EQ(plain->items().size(), 2);
    EXPECT_EQ(plain->items().at(0), member);
}

} // namespace
