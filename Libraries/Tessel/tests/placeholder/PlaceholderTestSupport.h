#pragma once

// Graphics contents and placeholders under test: a model registry whose generic node factory makes
// real picture items, and pictures of any size.

#include "../ItemModelTestSupport.h"
#include "../picture/PictureTestSupport.h"

#include <Tessel/impl/GraphicsItem.h>
#include <Tessel/table/ShapeConversion.h>
#include <Tessel/table/TableXGraphicsContent.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Content/ImageContent.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace JXV::worksheet::model::test {

// The model's services with the legacy content serializer and the generic node factory registered.
struct PlaceholderServices : ModelServices
{
    std::shared_ptr<CountingLegacyContentSerializer> serializer = std::make_shared<CountingLegacyContentSerializer>();
    // Pictures resolve from the contents the test placed, also in copies of a picture item.
    std::shared_ptr<LibraryRefFactory> refs = std::make_shared<LibraryRefFactory>();

    PlaceholderServices()
    {
        registry->addRegisteredObject(ILegacyContentSerializer::ID, serializer);
        registry->addRegisteredObject("GENERIC_MODEL_NODE_FACTORY", nodeFactory);
        registry->addRegisteredObject(content::IContentRefFactory::ID, refs);
    }

    // A picture content of the given pixel size, placed where references find it.
    std::shared_ptr<content::ImageContent> pictureOfSize(int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString name = QStringLiteral("pictures/%1x%2.png").arg(width).arg(height);
        auto picture = std::make_shared<content::ImageContent>(image, name + QStringLiteral("-checksum"));
        picture->setPath(std::make_shared<TextPath>(name));
        refs->place(name, picture);
        return picture;
    }

    std::shared_ptr<GraphicsItem> picture() const { return create<GraphicsItem>("GRAPHICS_ITEM"); }

    std::shared_ptr<tableX::TableXGraphicsContent> content() const
    {
        return std::make_shared<tableX::TableXGraphicsContent>(nodeFactory, picture());
    }
};

// The model as the host loads it: its generic node factory and factory manager.
struct LoadedModel
{
    std::unique_ptr<LibraryHandler> handler = loadModelLibraries();
    std::shared_ptr<IGenericNodeFactory> nodes =
        handler->getObjectRegistry()->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    std::shared_ptr<serialization::ISerializationFactoryManager> manager =
        handler->getObjectRegistry()->getObject<serialization::ISerializationFactoryManager>(
            serialization::ISerializationFactoryManager::ID);
};

// A rectangle compared within the item shape's thousandths.
struct Box
{
    double x, y, width, height;
};

inline void expectBox(const tableX::Shape& shape, const Box& box)
{
    EXPECT_NEAR(shape.rectangle.origin().x, box.x, 1e-6);
    EXPECT_NEAR(shape.rectangle.origin().y, box.y, 1e-6);
    EXPECT_NEAR(shape.rectangle.width(), box.width, 1e-6);
    EXPECT_NEAR(shape.rectangle.height(), box.height, 1e-6);
}

inline tableX::Shape shapeOf(Box box, double rotation = 0.0)
{
    return tableX::Shape{tableX::Rectangle(tableX::Coords{box.x, box.y}, box.width, box.height), rotation};
}

} // namespace JXV::worksheet::model::test
