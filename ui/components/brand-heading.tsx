export function BrandHeading() {
  return (
    <h1 className="brand">
      <span className="brand-logo" role="img" aria-label="Tarvel" />
    </h1>
  );
}
