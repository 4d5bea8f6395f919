// The extension's entry: the platform's extension main creates ThumbnailProvider.
#import <Foundation/Foundation.h>

extern "C" int NSExtensionMain(int argc, char* argv[]);

int main(int argc, char* argv[]) { return NSExtensionMain(argc, argv); }
