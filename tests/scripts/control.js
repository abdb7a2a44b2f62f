// The control from JScript, which passes every argument by value: the frame
// source hands the frame in and reads it back through the control's own
// IDispatch. Prints "SCRIPT PASSED" last when every check held; the exit
// code is the number of failed checks.
var failures = 0;
function check(ok, what) {
    if (!ok) {
        failures++;
        WScript.Echo("FAIL: " + what);
    }
}
// The HRESULT a call raised, 0 for none.
function errorOf(call) {
    try {
        call();
        return 0;
    } catch (e) {
        return e.number >>> 0;
    }
}
var TypeMismatch = 0x80020005, BadParamCount = 0x8002000E;

try {
    var ctl = new ActiveXObject("ZorvelLumivex.Lumivex");
    var src = new ActiveXObject("LumivexTests.FrameSource");
    WScript.Echo("bits " + src.Bits());

    check(ctl.UseMask === false, "a new control's mask is off");
    ctl.UseMask = true;
    check(ctl.UseMask === true, "UseMask set to true");
    ctl.UseMask = 0;
    check(ctl.UseMask === false, "UseMask set to 0");
    ctl.BackColor = "4660";
    check(ctl.BackColor === 4660, "BackColor from a string of digits");
    ctl.BackColor = 0xFF00;
    check(ctl.BackColor === 65280, "BackColor set and read");

    check(src.DigestOf(ctl) === -1, "no frame yet");
    check(errorOf(function () { ctl.AdjustBrightness(1, 20); }) === 0,
          "an operation without a frame raises no error");

    check(src.Load(ctl, 5, 4) === 0, "a frame handed in through IDispatch");
    var d0 = src.DigestOf(ctl);
    check(d0 >= 0, "the frame comes back");

    // Calls that change nothing: level 0, an unknown filter type.
    ctl.AdjustBrightness(1, "0");
    ctl.FilterPrewitt(1, 99);
    check(src.DigestOf(ctl) === d0, "calls answering S_FALSE or asking no change keep the frame");
    // An object that is no font draws no text; the drawing frame around the
    // call still clears the alpha bytes, so a second call changes nothing.
    ctl.DrawTextA(1, 0, 0, "Hi", src, 0xFFFFFF, 255);
    var dNoFont = src.DigestOf(ctl);
    ctl.DrawTextA(1, 0, 0, "Hi", src, 0xFFFFFF, 255);
    check(src.DigestOf(ctl) === dNoFont, "a text call with an object that is no font draws nothing");

    // true is -1: a level of -1.
    ctl.AdjustBrightness(1, true);
    check(src.DigestOf(ctl) !== d0, "AdjustBrightness(1, true) changes the frame");
    ctl.AdjustHue(1, "90.5");
    ctl.EffectBlur(0.5, 2);
    ctl.EffectDeinterlace(1, true, false);
    ctl.FilterSobel(1, "0");
    ctl.UtilitySwapChannels(2, 1, 0);
    ctl.TransformZoom(0.5, 2);
    ctl.TransformMirror(1, 0.5, 1);
    ctl.DrawEllipse(1, 0, 0, 4, 3, 0xFF, 255, false);
    ctl.DrawBorder(1, 0xFF, 1, 0);
    var font = new ActiveXObject("StdFont");
    font.Name = "Arial";
    font.Size = 10;
    ctl.DrawText2(1, 0, 0, 5, 4, "Hi", font, 0xFFFFFF, 255);
    ctl.DrawMovObject(0.5, 1, 2, 0xFF00, 128);
    check(src.DigestOf(ctl) >= 0, "operations of every family with script values");

    check(errorOf(function () { ctl.AdjustBrightness("full", 1); }) === TypeMismatch,
          "a string of letters is a type mismatch");
    check(errorOf(function () { ctl.AdjustBrightness(1); }) === BadParamCount,
          "a missing argument");
    // A JScript value is never an array variable.
    var v;
    check(errorOf(function () { ctl.GetSafeArray(v); }) === TypeMismatch,
          "GetSafeArray of a value");
    check(errorOf(function () { ctl.NoSuchMember(1); }) !== 0, "an unknown member");
} catch (e) {
    failures++;
    WScript.Echo("FAIL: unexpected error " + (e.number >>> 0).toString(16) + " " + e.description);
}
if (failures === 0) WScript.Echo("SCRIPT PASSED");
WScript.Quit(failures);
