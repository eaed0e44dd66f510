// Script readers for the view commands that have no text factory of their own, and for the
// typed forms of those whose factory ignores its text. Grammars: docs/view.md.
#include <cerrno>
#include <cstdlib>

#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Object.h"
#include "view/Family.h"

namespace VhostAdapters {

using Veltrane_Commands::detail::TextReader;

namespace {

// An object id in hexadecimal after 0x (what a `$NAME` bound by `.let` stands for).
bool ReadObjectId(TextReader& reader, Ostrel::ObjectId& id)
{
    CString word;
    if (!reader.Word(word) || word.GetLength() < 3 || word.GetLength() > 18) return false;
    const std::string text = word.str();
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str() + 2, &end, 16);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    id = Ostrel::ObjectId(value);
    return true;
}

} // namespace

// Home [matrix|size|both|none]
Veltrane::Command* HomeView(const char* text)
{
    TextReader reader(text);
    int which = 0;
    if (!reader.AtEnd() && !reader.Keyword<int>({{"matrix", 0}, {"size", 1}, {"both", 2}, {"none", 3}}, which))
        return nullptr;
    if (!reader.AtEnd()) return nullptr;
    const bool matrix = which == 0 || which == 2;
    const bool size = which == 1 || which == 2;
    return new Veltrane_Commands::CmdHome(matrix, size);
}

// SyncView SIZE [M00 M01 ... M33]
Veltrane::Command* SyncView(const char* text)
{
    TextReader reader(text);
    double size = 0.0;
    if (!reader.Real(size)) return nullptr;
    Geometry::Matrix4x4 matrix;
    if (!reader.AtEnd()) {
        for (int i = 0; i < 16; ++i) {
            if (!reader.Real(matrix[i])) return nullptr;
        }
    }
    if (!reader.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSyncView(matrix, float(size));
}

// ClippingPlanesAdjust ZNEAR ZFAR: the default option set with these clipping adjustments.
Veltrane::Command* ClippingPlanesAdjust(const char* text)
{
    TextReader reader(text);
    double zNear = 0.0, zFar = 0.0;
    if (!reader.Real(zNear) || !reader.Real(zFar) || !reader.AtEnd()) return nullptr;
    Veltrane::DataModelOptions options{Ostrel::ObjectId()};
    options.SetZNearAdj(zNear);
    options.SetZFarAdj(zFar);
    return new Veltrane_Commands::CmdClippingPlanes(options);
}

// SlicingPlanesAt INDEX X,Y,Z NX,NY,NZ [ID ...]: the objects by their ids.
Veltrane::Command* SlicingPlanesAt(const char* text)
{
    TextReader reader(text);
    int index = 0;
    Geometry::Point3d position, normal;
    if (!reader.Integer(index, 0, 1000) || !reader.Point(position) || !reader.Point(normal)) return nullptr;
    Veltrane::OrdCollection objects;
    while (!reader.AtEnd()) {
        Ostrel::ObjectId id;
        if (!ReadObjectId(reader, id)) return nullptr;
        Veltrane::Object* object = Veltrane::Object::GetObjectA(id);
        if (!object) return nullptr;
        objects.Add(object);
    }
    return new Veltrane_Commands::CmdSlicingPlanes(unsigned(index), position, normal, objects);
}

// OptionsSet MASK [keepview] [quality N] [projection N] [material N] [background R G B]
//            [size S] [znear X] [zfar X]: the default option set with these values.
Veltrane::Command* OptionsSet(const char* text)
{
    TextReader reader(text);
    int mask = 0;
    if (!reader.Integer(mask, 0, 7)) return nullptr;
    Veltrane::DataModelOptions options{Ostrel::ObjectId()};
    bool keepView = false;
    while (!reader.AtEnd()) {
        enum Key { KeepView, Quality, Projection, Material, Background, Size, ZNear, ZFar };
        Key key;
        if (!reader.Keyword<Key>({{"keepview", KeepView}, {"quality", Quality}, {"projection", Projection},
                                  {"material", Material}, {"background", Background}, {"size", Size},
                                  {"znear", ZNear}, {"zfar", ZFar}},
                                 key))
            return nullptr;
        int n = 0;
        double x = 0.0;
        Geometry::Point3d rgb;
        switch (key) {
        case KeepView: keepView = true; break;
        case Quality:
            if (!reader.Integer(n, 0, 2)) return nullptr;
            options.SetGraphicsQuality(n);
            break;
        case Projection:
            if (!reader.Integer(n, 0, 1)) return nullptr;
            options.SetProjectionMode(n);
            break;
        case Material:
            if (!reader.Integer(n, 0, 1000)) return nullptr;
            options.SetMaterialProperty(n);
            break;
        case Background:
            if (!reader.Point(rgb)) return nullptr;
            options.SetBackgroundColor(Common::Color(rgb.x, rgb.y, rgb.z));
            break;
        case Size:
            if (!reader.Real(x)) return nullptr;
            options.SetViewSize(x);
            break;
        case ZNear:
            if (!reader.Real(x)) return nullptr;
            options.SetZNearAdj(x);
            break;
        case ZFar:
            if (!reader.Real(x)) return nullptr;
            options.SetZFarAdj(x);
            break;
        }
    }
    auto* command = new Veltrane_Commands::CmdOptions(options, nullptr, unsigned(mask));
    command->SetKeepViewTransformation(keepView);
    return command;
}

} // namespace VhostAdapters
