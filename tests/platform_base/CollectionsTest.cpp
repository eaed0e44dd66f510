/*
 * Exercises MFC-style arrays, maps, runtime classes and exceptions through their public calls.
 * Each test builds its own objects, so no state passes from one test to another. Inside a test the
 * steps build on each other: a container is changed, compared as a whole with the expected
 * content, then changed again, so a step added in the middle shifts the expected values after it.
 * Shape, Circle and Square give the runtime-class test a small tree with two siblings under one
 * base.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Collections.h"
#include "platform/mfc/Object.h"

// Runtime classes for the IsKindOf test (outside the anonymous namespace, so that every
// GetRuntimeClass override has external linkage).
namespace runtime_test {

class Shape : public CObject {
    DECLARE_DYNAMIC(Shape)
};
IMPLEMENT_DYNAMIC(Shape, CObject)

class Circle : public Shape {
    DECLARE_DYNAMIC(Circle)
};
IMPLEMENT_DYNAMIC(Circle, Shape)

class Square : public Shape {
    DECLARE_DYNAMIC(Square)
};
IMPLEMENT_DYNAMIC(Square, Shape)

} // namespace runtime_test

namespace {

using runtime_test::Circle;
using runtime_test::Shape;
using runtime_test::Square;

// Copies the elements into a std::vector so that one EXPECT_EQ compares the whole content and
// prints it on failure.
std::vector<int> Items(const CArray<int, int>& array) { return std::vector<int>(array.begin(), array.end()); }

TEST(CArrayTest, InsertRemoveAndResize) {
    CArray<int, int> array;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.Add(i), i);
    // Takes out two elements from index 1 on, so {0, 1, 2, 3, 4} loses 1 and 2.
    array.RemoveAt(1, 2);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 3, 4}));
    array.InsertAt(1, 9, 2);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 9, 9, 3, 4}));
    // With five elements present, index 7 leaves slots 5 and 6 to fill, and the size becomes 8.
    array.InsertAt(7, 8);  // past the end: the gap is value-initialised
    EXPECT_EQ(Items(array), (std::vector<int>{0, 9, 9, 3, 4, 0, 0, 8}));
    array.SetSize(2);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 9}));
    EXPECT_EQ(array.GetUpperBound(), 1);

    // The size is 2 here. RemoveAt(1, 2) starts at a valid index but would reach index 2, and
    // InsertAt refuses a count of zero. The comparison after the group shows that a refused call
    // leaves the content as it was.
    EXPECT_THROW(array.RemoveAt(1, 2), CInvalidArgException);
    EXPECT_THROW(array.RemoveAt(-1), CInvalidArgException);
    EXPECT_THROW(array.GetAt(2), CInvalidArgException);
    EXPECT_THROW(array[-1], CInvalidArgException);
    EXPECT_THROW(array.SetSize(-1), CInvalidArgException);
    EXPECT_THROW(array.InsertAt(0, 1, 0), CInvalidArgException);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 9}));

    // The result is the index of the first appended element, which equals the old size.
    EXPECT_EQ(array.Append(array), 2);  // appending itself doubles it
    EXPECT_EQ(Items(array), (std::vector<int>{0, 9, 0, 9}));
    array.InsertAt(0, array[3]);  // the element is copied before the array moves
    EXPECT_EQ(array[0], 9);
}

TEST(CArrayTest, BoolArrayHandsOutReferences) {
    CArray<bool, bool> flags;
    flags.SetSize(3);
    flags[1] = true;
    flags.ElementAt(2) = true;
    // A bool& can bind only to a real bool. The proxies of std::vector<bool> would not compile
    // here, so the array cannot simply wrap that type.
    bool& first = flags[0];
    first = true;
    int set = 0;
    for (bool flag : flags)
        set += flag;
    EXPECT_EQ(set, 3);
    CArray<bool, bool> copy(flags);
    EXPECT_TRUE(copy == flags);
    // Changing the copy must not reach the source, so the two arrays may not share storage.
    copy[0] = false;
    EXPECT_TRUE(copy != flags);
}

TEST(CMapTest, IteratesInInsertionOrder) {
    CMap<CString, const char*, int, int> map;
    map.InitHashTable(17);
    const char* keys[] = {"zeta", "alpha", "mid", "beta"};
    for (int i = 0; i < 4; ++i)
        map.SetAt(keys[i], i);
    map.SetAt("alpha", 10);   // an update keeps its place
    map.RemoveKey("mid");
    map["gamma"] = 4;

    std::vector<std::string> order;
    std::vector<int> values;
    CString key;
    int value = 0;
    // GetNextAssoc fills key and value from the entry at pos and moves pos on to the next one. It
    // turns null after the last entry, which ends the loop.
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        order.push_back(key.str());
        values.push_back(value);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "beta", "gamma"}));
    EXPECT_EQ(values, (std::vector<int>{0, 10, 3, 4}));
    EXPECT_FALSE(map.Lookup("mid", value));
    EXPECT_FALSE(map.RemoveKey("mid"));

    // A copy has its own entries; removing the entry just returned is safe.
    CMap<CString, const char*, int, int> copy(map);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    for (POSITION pos = copy.GetStartPosition(); pos != nullptr;) {
        copy.GetNextAssoc(pos, key, value);
        // pos has already moved past this entry, so removing it does not disturb the walk.
        copy.RemoveKey(key);
    }
    EXPECT_EQ(copy.GetCount(), 0);

    CMapStringToPtr set(25);
    set.SetAt("a", nullptr);
    // Starts non-null so that the check below proves Lookup wrote the stored null. Only the return
    // value tells a null entry from a missing key.
    void* found = &set;
    EXPECT_TRUE(set.Lookup("a", found));
    EXPECT_EQ(found, nullptr);
}

TEST(CObjectTest, IsKindOfFollowsTheDeclaredBases) {
    Circle circle;
    const CObject& object = circle;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(Circle));
    EXPECT_STREQ(object.GetRuntimeClass()->m_lpszClassName, "Circle");
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(Circle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    // Square shares the base Shape but is not on the path from Circle up to CObject.
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(Square)));
    EXPECT_FALSE(object.IsKindOf(nullptr));
    EXPECT_EQ(Circle::GetThisClass(), RUNTIME_CLASS(Circle));
}

TEST(ExceptionTest, ErrorMessageIsBoundedByTheBuffer) {
    CFileException error(CFileException::fileNotFound, -1, "missing.sdf");
    char buffer[1024];
    ASSERT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_NE(std::string(buffer).find("missing.sdf"), std::string::npos);
    // Five bytes hold four characters and the terminator, so the message is cut to length 4. A
    // buffer of size 0 has no room even for the terminator, and the call reports false.
    char small[5];
    ASSERT_TRUE(error.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small).size(), 4u);
    EXPECT_FALSE(error.GetErrorMessage(small, 0));
    // The two exception classes give endOfFile different values, so a cause code has meaning only
    // with its own class.
    EXPECT_EQ(CFileException::endOfFile, 14);
    EXPECT_EQ(CArchiveException::endOfFile, 3);
}

} // namespace
