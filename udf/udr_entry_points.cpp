// The UDR entry points (the module vermo_udr, declared with
// external name 'vermo_udr!<entry>' engine udr). Each reads its input message,
// calls the shared implementation and fills its output message, with the
// legacy library's NULL rules: a text or blob argument may be NULL, a NULL
// number that the legacy declaration passes by reference without NULL reads
// as 0, and a NULL text gives a NULL text.

#include "number_functions.h"
#include "string_functions.h"
#include "udr_support.h"

#include <utility>

using vermo::udr::BlobArg;
using vermo::udr::BlobResult;
using vermo::udr::CallBlobs;
using vermo::udr::kWin1250;
using vermo::udr::setText;
using vermo::udr::textOf;

namespace {

// A nonzero NULL flag gives the value-initialised zero of the type. For example, Modulo(NULL, 5)
// computes modulo(0, 5).
template <typename Number>
Number orZero(Number value, ISC_SHORT null)
{
    return null ? Number{} : value;
}

// The NULL flag is copied first, so a NULL text gives a NULL result. The byte maps change no
// lengths, so the output length equals the input length. The output VARCHAR is declared as wide as
// the input.
template <typename In, typename Out>
void mapText(In& in, Out& out, void (*map)(std::string_view, char*))
{
    out.resultNull = in.textNull;
    if (in.textNull)
        return;
    const std::string_view text = textOf(in.text);
    map(text, out.result.str);
    out.result.length = static_cast<ISC_USHORT>(text.size());
}

}  // namespace

// Defines the module's exported entry, through which the engine registers every routine declared
// below when it loads the library.
FB_UDR_IMPLEMENT_ENTRY_POINT

namespace {

// Firebird's UDR helpers allocate a registration node per routine and never
// free it; the engine needs them only while it loads the module, so they go
// when the module is unloaded.
template <typename T>
void freeRegistrations(Firebird::Udr::RegistrationNode<T>*& list)
{
    // std::exchange moves the list head to the next node and returns the old one for deletion. The
    // list ends as null, so a second pass does nothing.
    while (list != nullptr)
        delete std::exchange(list, list->next);
}

// Its destructor runs as a static destructor when the module is unloaded, after the engine no
// longer needs the nodes.
struct RegistrationsOwner {
    ~RegistrationsOwner()
    {
        freeRegistrations(Firebird::Udr::regFunctions);
        freeRegistrations(Firebird::Udr::regProcedures);
        freeRegistrations(Firebird::Udr::regTriggers);
    }
} registrationsOwner;

}  // namespace

FB_UDR_BEGIN_FUNCTION(Modulo)
    FB_UDR_MESSAGE(InMessage, (FB_INTEGER, dividend)(FB_INTEGER, divisor));
    FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, result));
    // The result is never NULL. NULL arguments read as 0, so a NULL divisor gives 0 just as a zero
    // divisor does.
    FB_UDR_EXECUTE_FUNCTION
    {
        out->resultNull = FB_FALSE;
        out->result = vermo::modulo(orZero(in->dividend, in->dividendNull), orZero(in->divisor, in->divisorNull));
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(UpperKvo)
    FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(255, kWin1250), text));
    // Input and output share the same 255 capacity, so a byte-for-byte mapped text always fits.
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(255, kWin1250), result));
    FB_UDR_EXECUTE_FUNCTION { mapText(*in, *out, vermo::upperKvo); }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(LowerKvo)
    FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(255, kWin1250), text));
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(255, kWin1250), result));
    FB_UDR_EXECUTE_FUNCTION { mapText(*in, *out, vermo::lowerKvo); }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(UpperKvo2)
    FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(255, kWin1250), text));
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(255, kWin1250), result));
    FB_UDR_EXECUTE_FUNCTION { mapText(*in, *out, vermo::upperKvo2); }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(IsEmptyString)
    FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(255, kWin1250), text));
    FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, result));
    // A NULL text counts as empty and the result is never NULL, as in the legacy entry point.
    FB_UDR_EXECUTE_FUNCTION
    {
        out->resultNull = FB_FALSE;
        out->result = in->textNull || vermo::isEmptyString(textOf(in->text)) ? 1 : 0;
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(Version)
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(20, kWin1250), result));
    FB_UDR_EXECUTE_FUNCTION { setText(status, out->result, out->resultNull, vermo::version()); }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(Num2Text)
    FB_UDR_MESSAGE(InMessage, (FB_DOUBLE, value)(FB_INTEGER, decimals));
    // 431 is the longest text with a one-byte separator: -DBL_MAX at 18 decimals takes 1 + 309 +
    // 102 + 1 + 18 bytes.
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(431, kWin1250), result));
    // A NULL value gives a NULL text. A NULL decimals argument counts as 0 decimals.
    FB_UDR_EXECUTE_FUNCTION
    {
        std::optional<std::string> text;
        if (!in->valueNull)
            text = vermo::num2Text(in->value, orZero(in->decimals, in->decimalsNull));
        setText(status, out->result, out->resultNull, text);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(NumInWords)
    FB_UDR_MESSAGE(InMessage, (FB_DOUBLE, value)(FB_INTEGER, ignored)(FB_INTL_VARCHAR(32, kWin1250), language));
    FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(255, kWin1250), result));
    // A NULL language becomes empty text, which gives the unknown-language reply. A NULL value
    // goes on as nullopt.
    FB_UDR_EXECUTE_FUNCTION
    {
        const auto text = vermo::numInWords(in->valueNull ? std::nullopt : std::optional<double>(in->value),
                                            textOf(in->language, in->languageNull).value_or(""));
        setText(status, out->result, out->resultNull, text);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobCat)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a)(FB_BLOB, b));
    FB_UDR_MESSAGE(OutMessage, (FB_BLOB, result));
    // The argument readers and the result writer share one CallBlobs, built from this call's
    // status and context. finish runs last, after the shared function has written, and sets the
    // output blob id and its NULL flag.
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull), b(call, in->b, in->bNull);
        BlobResult result(call);
        vermo::blobCat(a.get(), b.get(), result);
        result.finish(out->result, out->resultNull);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobCatStr)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a)(FB_INTL_VARCHAR(32765, kWin1250), s));
    // The 32765-character string is appended to the blob argument. A NULL string goes on as an
    // absent optional.
    FB_UDR_MESSAGE(OutMessage, (FB_BLOB, result));
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull);
        BlobResult result(call);
        vermo::blobCatStr(a.get(), textOf(in->s, in->sNull), result);
        result.finish(out->result, out->resultNull);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobUpper)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a));
    FB_UDR_MESSAGE(OutMessage, (FB_BLOB, result));
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull);
        BlobResult result(call);
        vermo::blobUpper(a.get(), result);
        result.finish(out->result, out->resultNull);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobComp)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a)(FB_BLOB, b));
    FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, result));
    // The comparison never yields NULL. A NULL blob reaches blobComp as a null reader.
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull), b(call, in->b, in->bNull);
        out->resultNull = FB_FALSE;
        out->result = vermo::blobComp(a.get(), b.get()) ? 1 : 0;
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobIComp)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a)(FB_BLOB, b));
    FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, result));
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull), b(call, in->b, in->bNull);
        out->resultNull = FB_FALSE;
        out->result = vermo::blobIComp(a.get(), b.get()) ? 1 : 0;
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(StrBlob)
    FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(32765, kWin1250), s));
    FB_UDR_MESSAGE(OutMessage, (FB_BLOB, result));
    // finish still runs for a NULL input, so the output message is filled even when nothing was
    // written.
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobResult result(call);
        if (!in->sNull)
            vermo::strBlob(textOf(in->s), result);
        result.finish(out->result, out->resultNull);
    }
FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(BlobWrap)
    FB_UDR_MESSAGE(InMessage, (FB_BLOB, a)(FB_INTEGER, width));
    FB_UDR_MESSAGE(OutMessage, (FB_BLOB, result));
    // A NULL width reads as 0 and the wrap still runs.
    FB_UDR_EXECUTE_FUNCTION
    {
        CallBlobs call(status, context);
        BlobArg a(call, in->a, in->aNull);
        BlobResult result(call);
        vermo::blobWrap(a.get(), orZero(in->width, in->widthNull), result);
        result.finish(out->result, out->resultNull);
    }
FB_UDR_END_FUNCTION
