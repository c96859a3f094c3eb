// How the page sizes the picture to its stage (FitPicture in the page's
// script), under Node: a table of stages, from a phone to a 4K screen, and
// the rule that the picture is never cut, over many stages.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FitPicture } from '../../programs/page/script/fit.js';

const kPicture = { width: 640, height: 480 };

// [CSS width, height, device pixel ratio, exact, scale, enlarged]
// clang-format off
const kStages = [
  [640,   480, 1,    true,  1,     1],  // the picture's own size
  [1300, 1000, 1,    true,  2,     1],  // a little room to spare
  [640,   480, 2,    true,  2,     1],  // the same stage on a denser screen
  [1024,  768, 1.25, true,  2,     1],  // a fractional ratio landing on a whole scale
  [3840, 2160, 1,    false, 4.5,   5],  // 4K: the height decides, and 4 is under 90 % of 4.5
  [1408, 2000, 1,    true,  2,     1],  // 2 of 2.2 is over 90 %: exact
  [1440, 2000, 1,    false, 2.25,  3],  // 2 of 2.25 is under 90 %: sharp bilinear
  [1200,  900, 1,    false, 1.875, 2],  // between 1 and 2
  [390, 292.5, 3,    false, 1.828125, 2],  // a phone in portrait
  [2000,  700, 1,    false, 700 / 480, 2],  // a wide, short stage: the height decides
  [320,   240, 1,    false, 0.5,   1],  // smaller than the picture: never enlarged below 1
  [0,       0, 1,    false, 0,     1],  // a stage with no room yet
];
// clang-format on

test('the picture fits each stage: whole factors when close enough, else sharp bilinear', () => {
  for (const [width, height, pixelRatio, exact, scale, enlarged] of kStages) {
    const what = `${width} x ${height} at ${pixelRatio}`;
    const fitted = FitPicture({ width, height, pixelRatio }, kPicture);
    assert.equal(fitted.exact, exact, `exact, ${what}`);
    assert.ok(Math.abs(fitted.scale - scale) < 1e-9, `scale ${fitted.scale}, not ${scale}, ${what}`);
    assert.equal(fitted.enlarged, enlarged, `enlarged, ${what}`);
  }
});

test('over many stages the picture is never cut, and an exact fit is in whole device pixels', () => {
  // A fixed sequence (a linear congruential generator), so a failure repeats.
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const ratios = [1, 1.25, 1.5, 2, 2.625, 3, 4];
  for (let i = 0; i < 5000; ++i) {
    const stage = { width: next() * 4000, height: next() * 3000, pixelRatio: ratios[i % ratios.length] };
    const what = JSON.stringify(stage);
    const fitted = FitPicture(stage, kPicture);
    const shownWidth = kPicture.width * fitted.scale / stage.pixelRatio;
    const shownHeight = kPicture.height * fitted.scale / stage.pixelRatio;
    assert.ok(shownWidth <= stage.width + 1e-9 && shownHeight <= stage.height + 1e-9, `cut at ${what}`);
    const largest = Math.min(stage.width * stage.pixelRatio / kPicture.width,
                             stage.height * stage.pixelRatio / kPicture.height);
    if (fitted.exact) {
      assert.ok(Number.isInteger(fitted.scale) && fitted.scale >= 1 && fitted.enlarged === 1, what);
      assert.ok(fitted.scale >= 0.9 * largest, `under 90 % at ${what}`);
    } else {
      assert.equal(fitted.scale, largest, `as large as fits at ${what}`);
      assert.equal(fitted.enlarged, Math.max(1, Math.ceil(largest)), what);
    }
  }
});
