// The picture on its stage: how large it is shown, and the canvas that
// shows it, enlarged from the program's picture.

// How a picture of `picture.width` x `picture.height` is shown on a stage
// of `stage.width` x `stage.height` CSS pixels at `stage.pixelRatio` device
// pixels per CSS pixel: as large as the stage takes it, never cut, at the
// largest whole number of device pixels per picture pixel when that gives
// at least 90 % of the largest size that fits (`exact`), otherwise "sharp
// bilinear" (each pixel enlarged by the next whole factor up, `enlarged`,
// then smoothed down to the size that fits). `scale` is device pixels per
// picture pixel as shown. Example: 640 x 480 on 1300 x 1000 at ratio 1
// gives { exact: true, scale: 2, enlarged: 1 }.
export function FitPicture(stage, picture) {
  const fits = Math.min(stage.width * stage.pixelRatio / picture.width,
                        stage.height * stage.pixelRatio / picture.height);
  const whole = Math.floor(fits);
  const exact = whole >= 1 && whole >= 0.9 * fits;
  return { exact, scale: exact ? whole : fits, enlarged: exact ? 1 : Math.max(1, Math.ceil(fits)) };
}

// The canvas on the page and the program's picture behind it, which it
// shows fitted to the canvas's parent (the stage, inside its padding, where
// the focus ring goes) as the stage changes. `zoomCanvas` shows the square
// of `zoomSize` picture pixels in the top-left corner (the plot) enlarged
// over the picture, at its height, while zoomed.
export class PictureStage {
  constructor(canvas, width, height, zoomCanvas, zoomSize) {
    this.canvas = canvas;
    this.zoomCanvas = zoomCanvas;
    this.zoomSize = zoomSize;
    this.zoomed = false;
    this.screenContext = canvas.getContext('2d', { alpha: false });
    this.width = width;
    this.height = height;
    this.picture = document.createElement('canvas');
    this.picture.width = width;
    this.picture.height = height;
    this.context = this.picture.getContext('2d', { alpha: false });
    this.pictureShown = false;  // whether the program has shown one yet
    this.pictureOnCanvasOnly = false;  // the first picture, put straight on the canvas before it was fitted
    this.scaling = null;  // FitPicture's answer, as last fitted
  }

  // Fits the picture whenever the stage or the device pixel ratio changes.
  // The observer's first call fits the picture, in the first frame's
  // layout: fitting it at once would lay the page out once more before the
  // program can start. Until then the canvas is not shown (the style sheet
  // hides it until it is `fitted`), so a frame painted before the script
  // ran never shows it at another size (a layout shift).
  watch() {
    new ResizeObserver(() => this.fit()).observe(this.canvas.parentElement);
    this.watchPixelRatio();
  }

  fit() {
    this.catchUp();
    const ratio = window.devicePixelRatio || 1;
    const stage = this.canvas.parentElement;
    const style = getComputedStyle(stage);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    this.scaling = FitPicture({ width: stage.clientWidth - across, height: stage.clientHeight - down, pixelRatio: ratio },
                              { width: this.width, height: this.height });
    const enlarged = this.scaling.enlarged;
    this.canvas.classList.toggle('exact', this.scaling.exact);
    this.canvas.classList.add('fitted');
    if (this.canvas.width !== this.width * enlarged) {
      this.canvas.width = this.width * enlarged;
      this.canvas.height = this.height * enlarged;
    }
    this.canvas.style.width = (this.width * this.scaling.scale / ratio) + 'px';
    this.canvas.style.height = (this.height * this.scaling.scale / ratio) + 'px';
    this.draw();
  }

  // Brings the picture behind the canvas up to date with a first picture
  // put on the canvas alone.
  catchUp() {
    if (!this.pictureOnCanvasOnly) return;
    this.pictureOnCanvasOnly = false;
    this.context.drawImage(this.canvas, 0, 0);
  }

  draw() {
    // Until the program's first picture, the canvas's own black is the
    // same picture, and the first frame need not carry a drawn canvas.
    if (!this.pictureShown) return;
    this.catchUp();
    this.screenContext.imageSmoothingEnabled = false;
    this.screenContext.drawImage(this.picture, 0, 0, this.canvas.width, this.canvas.height);
    if (this.zoomed) this.drawZoom();
  }

  // Shows the plot enlarged over the picture, or the picture again. The
  // picture's own box does not change.
  zoom(zoomed) {
    this.zoomed = zoomed;
    this.zoomCanvas.hidden = !zoomed;
    if (zoomed) this.drawZoom();
  }

  // The plot square at the picture's height, centred over it, in whole
  // device pixels, each picture pixel a block.
  drawZoom() {
    this.catchUp();
    const ratio = window.devicePixelRatio || 1;
    const side = this.canvas.getBoundingClientRect().height;
    const pixels = Math.max(1, Math.round(side * ratio));
    const zoom = this.zoomCanvas;
    if (zoom.width !== pixels) {
      zoom.width = pixels;
      zoom.height = pixels;
    }
    Object.assign(zoom.style, {
      width: `${pixels / ratio}px`, height: `${pixels / ratio}px`,
      left: `${this.canvas.offsetLeft + (this.canvas.offsetWidth - pixels / ratio) / 2}px`,
      top: `${this.canvas.offsetTop}px`,
    });
    const context = zoom.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    context.drawImage(this.picture, 0, 0, this.zoomSize, this.zoomSize, 0, 0, pixels, pixels);
  }

  // Zooming or moving to another screen changes the device pixel ratio.
  watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { this.fit(); this.watchPixelRatio(); }, { once: true });
  }

  // `rgba` is a view of the program's memory: putImageData copies it at
  // once, so it is not copied first. A picture that comes before the first
  // fitting, at the canvas's own size, goes straight on the canvas, and into
  // the picture behind it only when that is next drawn from: the first
  // picture waits for no second copy.
  show(rgba) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    const image = new ImageData(pixels, this.width, this.height);
    this.pictureShown = true;
    if (this.scaling === null && this.canvas.width === this.width && this.canvas.height === this.height) {
      this.screenContext.putImageData(image, 0, 0);
      this.pictureOnCanvasOnly = true;
      return;
    }
    this.pictureOnCanvasOnly = false;
    this.context.putImageData(image, 0, 0);
    this.draw();
  }
}
