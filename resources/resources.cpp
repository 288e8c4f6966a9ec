// The resources are compiled in by rcc; this unit only gives the library a body.
namespace vovezaduva_resources {
int anchor = 0;
}
